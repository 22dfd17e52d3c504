#pragma once
// The letter bodies the benchmark types into the form.

#include <QString>

namespace bench {

// `count` words of an ordinary letter; `seed` picks where they start.
QString Words(int count, int seed);

// An ordinary letter: four paragraphs, about 250 words in all.
QString OrdinaryMemo();

// An ordinary letter as people write it, about 250 words in four
// paragraphs, with the vocabulary of one and a few typing errors: what the
// spell checker is timed on.
QString WrittenMemo();

// A body of about `chars` characters in paragraphs of about 600.
QString SizedMemo(int chars);

// `count` short lines, each a paragraph of its own.
QString LinesMemo(int count);

// A byte count as the growth case is named: "1KB", "1MB".
QString SizeName(int bytes);

}  // namespace bench
