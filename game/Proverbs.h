#pragma once
// The proverbs shown under the board after each bonus, in the order they are used.
// Texts are Windows-1252: a few hold typographic single quotation marks.
constexpr unsigned ProverbCount = 96;
extern const char* const Proverbs[ProverbCount];
