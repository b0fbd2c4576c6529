// Reads a list, then shows it: the word list reaching up to an activity.
#include "activities/review.h"
#include "base/cp437.h"
