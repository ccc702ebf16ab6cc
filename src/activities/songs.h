// The five songs of the sing-along corner. A beat is 600 ms; rows of each song are phrases.
#pragma once

#include "media/tune.h"

// Key 1, "skip to ma lou".
inline constexpr auto SkipToMyLouTune = Tune<
    "0/150 491/600 392/600 491/300 491/150 491/150 588/300 0/300 "
    "440/600 368/600 440/300 440/150 440/150 516/600 0/300 "
    "491/600 392/600 491/150 491/150 491/150 588/600 0/150 "
    "440/300 491/150 516/150 491/300 440/300 0/150 "
    "392/600 392/600 0/1">;
static_assert(SkipToMyLouTune.size() == 31 && TuneLength(SkipToMyLouTune) == 10201);

// Key 2, "Baa Baa Black Sheep".
inline constexpr auto BlackSheepTune = Tune<
    "260/600 260/600 392/600 392/600 440/300 440/300 440/300 440/300 392/600 0/150 "
    "347/600 347/600 326/600 326/600 294/600 294/600 260/600 0/150 "
    "392/600 392/300 392/300 347/600 347/600 326/600 326/300 326/300 294/600 0/150 "
    "392/600 392/300 392/300 392/600 347/600 347/600 326/600 326/300 326/300 294/600 0/150 "
    "260/600 260/600 392/600 392/600 440/300 440/300 440/300 440/300 392/600 0/150 "
    "347/600 347/600 326/600 326/600 294/600 294/600 260/1200">;
static_assert(BlackSheepTune.size() == 56 && TuneLength(BlackSheepTune) == 27150);

// Key 3, "Sesame Street": our own cheerful tune in C major, eight phrases of quarter, half and
// whole beats, opening with a rest and coming home to C on a full beat.
inline constexpr auto StreetSongTune = Tune<
    "0/300 "
    "392/300 440/300 392/600 516/600 0/150 "
    "491/300 440/300 392/600 326/600 0/150 "
    "347/150 392/150 440/300 392/600 0/150 "
    "326/300 294/300 260/600 326/600 0/150 "
    "392/300 440/300 392/600 588/600 0/150 "
    "516/300 491/300 440/600 392/600 0/150 "
    "440/150 491/150 516/300 588/600 0/150 "
    "648/300 588/600 516/600">;
static_assert(StreetSongTune.size() == 39 && TuneLength(StreetSongTune) == 14250);

// Key 4, "Mockingbird".
inline constexpr auto MockingbirdTune = Tune<
    "392/600 648/300 648/300 648/600 693/600 648/600 588/300 588/300 588/600 0/300 "
    "392/300 392/300 588/300 588/300 588/600 588/300 648/300 588/600 516/600 516/600 0/300 "
    "392/600 648/600 648/600 693/600 648/600 588/600 588/600 0/150 "
    "392/300 392/300 588/300 588/300 588/600 588/300 648/300 588/600 516/600 516/600 0/300 0/1">;
static_assert(MockingbirdTune.size() == 41 && TuneLength(MockingbirdTune) == 17851);

// Key 5, "Happy Birthday".
inline constexpr auto BirthdayTune = Tune<
    "392/300 392/300 440/600 392/600 516/600 491/600 0/150 "
    "392/300 392/300 440/600 392/600 588/600 516/600 0/150 "
    "392/300 392/300 780/600 648/600 516/600 491/600 440/600 0/150 "
    "693/300 693/300 648/600 516/600 588/600 516/1200 0/150 "
    "392/300 440/300 392/300 470/300">;
static_assert(BirthdayTune.size() == 33 && TuneLength(BirthdayTune) == 15000);
