// The page's audio output on the audio thread (an AudioWorklet): plays the speaker's samples
// as the page renders them, asking for the next ones while it still has some to play.
'use strict';

// Samples asked for at a time, and how many the output keeps ready or on their way.
const ChunkSamples = 1024;
const AheadSamples = 2048;

class SpeakerOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.chunks = [];   // the samples given, to be played in turn
    this.offset = 0;    // how far the first chunk has been played
    this.ready = 0;     // samples given and not yet played
    this.asked = 0;     // samples asked for and not yet given
    this.port.onmessage = event => {
      const chunk = event.data;
      this.asked -= ChunkSamples;
      this.chunks.push(chunk);
      this.ready += chunk.length;
    };
    this.askForMore();
  }

  askForMore() {
    while (this.ready + this.asked < AheadSamples) {
      this.asked += ChunkSamples;
      this.port.postMessage(ChunkSamples);
    }
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    let filled = 0;
    while (filled < out.length && this.chunks.length > 0) {
      const chunk = this.chunks[0];
      const count = Math.min(out.length - filled, chunk.length - this.offset);
      out.set(chunk.subarray(this.offset, this.offset + count), filled);
      filled += count;
      this.offset += count;
      this.ready -= count;
      if (this.offset === chunk.length) {
        this.chunks.shift();
        this.offset = 0;
      }
    }
    // Nothing given in time (the page was busy): silence, as a speaker at rest.
    out.fill(0, filled);
    this.askForMore();
    return true;
  }
}

registerProcessor('abc-speaker', SpeakerOutput);
