// What the page's own JavaScript (web_page.js) does for the web machine.
#pragma once

#include <cstdint>

extern "C" {
// Sets up the page: the canvas, the keyboard and pointer, and with sound the audio output;
// returns once the program may start (where the browser holds sound back, at the first tap,
// click or key).
void abc_page_start(int sound);
// The speaker's pitch handed to the audio output: hz from sample atSample of the stream on
// (0 where a stream starts afresh).
void abc_page_audio_pitch(double atSample, unsigned hz);
// Shows 640 x 350 RGBA pixels in the canvas.
void abc_page_present(const uint8_t* rgba);
// Sleeps until input has arrived since the last wait (at once if some has).
void abc_page_wait_for_input();
// Lets the page draw and take its events, and returns as soon as it has.
void abc_page_yield();
// Whether the page's address has the option ?name (or &name).
int abc_page_has_option(const char* name);
// The number of the page's option ?name=N, or fallback without one.
int abc_page_number_option(const char* name, int fallback);
// A line of the run's trace, for the page's tests (kept only with ?trace).
void abc_page_trace(const char* line);
// The printer's output of one print job: the page to print and to save.
void abc_page_print(const char* text, int length);
// The run has ended with this status: the goodbye page.
void abc_page_ended(int status);
}
