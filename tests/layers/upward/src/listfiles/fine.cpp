// A downward include only.
#include "wordlist/word_list.h"
