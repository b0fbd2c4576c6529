// The word list reaching up into the decks, which are made of it.
#include "decks/deck_reader.h"
