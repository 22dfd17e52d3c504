#pragma once
// Spelling in the editor: an ordinary letter marked from nothing known
// (cold), a paragraph marked again after a key (warm), and a new word that
// key made checked; each beside the least the engine needs for the same
// answers, asked straight over UNO by the direct client, in turn.

#include "Figures.h"
#include "Scenarios.h"

namespace bench {

struct SpellingFigures {
  // The first spelling call of a new engine that made no document yet, which
  // loads its checker and dictionary (a letter's document loads them too):
  // one of each.
  Figure firstOurs{"spelling_first", "spelling: first call (ours)", {}};
  Figure firstDirect{"spelling_first_direct", "spelling: first call (direct)", {}};
  // The letter marked in a new editor: every word asked about.
  Figure cold{"spelling_cold", "spelling: letter marked, cold", {}};
  Figure coldDirect{"spelling_cold_direct", "spelling: direct check of its words", {}};
  // After a key that leaves every word known: the paragraph marked again.
  Figure warm{"spelling_warm", "spelling: paragraph re-marked, warm", {}};
  // After a key that made a new word: that word checked and its paragraph
  // marked again (once typing stops).
  Figure newWord{"spelling_new_word", "spelling: a new word checked", {}};
  // One direct call of the checker, for one word.
  Figure directCall{"spelling_direct_call", "spelling: one direct check", {}};
  int words = 0;     // in the letter, as the editor counts them
  int distinct = 0;  // asked about
  int marked = 0;    // marked in the letter
  int directMisspelt = 0;
};

// The first calls in new engines of their own, started as the passes' were;
// the rest in the passes' engines.
SpellingFigures MeasureSpelling(Session& session, const DirectProfile& profile, int reps);

}  // namespace bench
