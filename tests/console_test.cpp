// The console is attached for a scope: the backend lives exactly as long as the attachment.
#include "console/console.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "support/headless_backend.h"

namespace lexbrio {
namespace {

// Tells when it is destroyed, as a terminal backend whose session is about to go would need.
class WatchedBackend : public HeadlessBackend {
  public:
    explicit WatchedBackend(bool& destroyed, int width = 80)
        : HeadlessBackend(width, 25), destroyed_(destroyed) {}
    ~WatchedBackend() override { destroyed_ = true; }

  private:
    bool& destroyed_;
};

TEST(ConsoleAttachment, LastsForItsScopeAndBringsBackTheConsoleBefore) {
    EXPECT_THROW(console(), std::logic_error) << "nothing is attached between tests";
    bool outerGone = false;
    bool innerGone = false;
    {
        ConsoleAttachment outer(std::make_unique<WatchedBackend>(outerGone));
        EXPECT_EQ(&console(), &outer.console());
        {
            ConsoleAttachment inner(std::make_unique<WatchedBackend>(innerGone, 40));
            EXPECT_EQ(console().screen().width(), 40);
        }
        EXPECT_TRUE(innerGone) << "the backend outlived its attachment";
        EXPECT_FALSE(outerGone);
        EXPECT_EQ(&console(), &outer.console());
        EXPECT_EQ(console().screen().width(), 80);
    }
    EXPECT_TRUE(outerGone);
    EXPECT_THROW(console(), std::logic_error);
    EXPECT_THROW(readKey(), std::logic_error) << "the key read needs a console too";
}

}  // namespace
}  // namespace lexbrio
