/*
 * Turns recipe text into a Recipe, or throws a RecipeError naming the source and line of the first
 * problem found. Input is split into words line by line, and the block that is open, if there is
 * one, decides whether a line is read as a top-level directive, an instrument setting or track
 * steps. Word binding and number checks are shared by the directives, so values are range-checked
 * as they are read. Rules that span several lines, such as references to instruments and pattern
 * lengths, wait until the whole text is in, so blocks and settings may come in any order.
 */
#include "RecipeParser.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "Pitch.h"

namespace synth {

namespace {

std::vector<std::string> tokensOf(const std::string& line) {
  std::vector<std::string> tokens;
  std::istringstream in(line);
  std::string token;
  // Splitting on whitespace also drops the '\r' of CRLF files, which parseFile keeps because it
  // opens them in binary mode.
  while (in >> token) {
    // A comment starts with '#' at the start of a word, so "F#5" stays a note.
    if (token[0] == '#') break;
    tokens.push_back(token);
  }
  return tokens;
}

// The words after a directive: positional values first, then name=value pairs.
struct Arguments {
  std::vector<std::string> positional;
  std::map<std::string, std::string> named;
};

// Serves a single read: the counters and block state are never reset, and the text is held by
// reference, so it must outlive the Reader.
class Reader {
 public:
  Reader(const std::string& text, const std::string& source) : text_(text) { recipe_.source = source; }

  Recipe read() {
    std::istringstream in(text_);
    std::string line;
    while (std::getline(in, line)) {
      ++lineNumber_;
      auto tokens = tokensOf(line);
      if (tokens.empty()) continue;
      // At most one block is open, since only readTopLine opens one and it is not called until
      // that block has closed. Blocks therefore cannot nest: inside an instrument, 'track' is just
      // an unknown setting.
      if (track_ >= 0) {
        readPatternLine(tokens);
      } else if (instrument_) {
        readInstrumentLine(tokens);
      } else {
        readTopLine(tokens);
      }
    }
    // Reported at the line that opened the block, as the current line is by now the end of the
    // text.
    if (instrument_) fail(blockLine_, "instrument '" + instrument_->name + "' has no 'end'");
    if (track_ >= 0) fail(blockLine_, "track has no 'end'");
    validate();
    return recipe_;
  }

 private:
  // Being noreturn lets curveOf and filterOf end in a call to it without a return value.
  [[noreturn]] void fail(int line, const std::string& message) const {
    throw RecipeError(recipe_.source + ":" + std::to_string(line) + ": " + message);
  }
  [[noreturn]] void fail(const std::string& message) const { fail(lineNumber_, message); }

  // Binds the words after the directive to parameter names, in order or by name.
  std::map<std::string, std::string> bind(const std::vector<std::string>& tokens,
                                          const std::vector<std::string>& names, size_t required = 0) {
    // With names {to, time, from, curve}, "sweep 12 0.1 curve=out" gives to=12, time=0.1 and
    // curve=out. Parameters left out are absent from the map, which is how number() knows to use
    // its fallback.
    std::map<std::string, std::string> values;
    size_t position = 0;
    bool namedSeen = false;
    for (size_t i = 1; i < tokens.size(); ++i) {
      const std::string& token = tokens[i];
      auto eq = token.find('=');
      if (eq == std::string::npos) {
        if (namedSeen) fail("'" + token + "': positional values must come before name=value pairs");
        // With an empty name list any value fails here or as an unknown parameter, so bind(t, {})
        // serves to reject words after 'loop' or an instrument's 'end'.
        if (position >= names.size()) fail("too many values for '" + tokens[0] + "'");
        values[names[position++]] = token;
        continue;
      }
      namedSeen = true;
      std::string name = token.substr(0, eq);
      bool known = false;
      for (const auto& n : names) known = known || n == name;
      if (!known) fail("'" + tokens[0] + "' has no parameter '" + name + "'");
      // Also catches a value given by position and again by name, as in "sweep 12 to=7".
      if (values.count(name)) fail("parameter '" + name + "' given twice");
      values[name] = token.substr(eq + 1);
    }
    // The required parameters are the first ones in the list, so `required` must not exceed the
    // number of names.
    for (size_t i = 0; i < required; ++i) {
      if (!values.count(names[i])) fail("'" + tokens[0] + "' needs '" + names[i] + "'");
    }
    return values;
  }

  double number(const std::map<std::string, std::string>& values, const std::string& name, double fallback,
                double min = -1e12, double max = 1e12) {
    auto it = values.find(name);
    // The fallback skips the range check, so it may lie outside the range and mark a value as not
    // given.
    if (it == values.end()) return fallback;
    char* end = nullptr;
    double value = std::strtod(it->second.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12abc" is caught by comparing the end
    // pointer. An empty text would pass that comparison and needs its own test. "inf" and "nan"
    // parse successfully, and a NaN would slip through the range check below, as both comparisons
    // are false.
    if (it->second.empty() || end != it->second.c_str() + it->second.size() || !std::isfinite(value)) {
      fail("'" + it->second + "' is not a number (" + name + ")");
    }
    if (value < min || value > max) {
      std::ostringstream range;
      range << name << " must be between " << min << " and " << max;
      fail(range.str());
    }
    return value;
  }

  double frequency(const std::string& text) {
    // 0 stands for the instrument's own pitch, the same value readPlay stores when no pitch is
    // given.
    if (text == "x") return 0;
    auto f = parseFrequency(text);
    if (!f) fail("'" + text + "' is not a note name or a frequency");
    return *f;
  }

  void readTopLine(const std::vector<std::string>& t) {
    const std::string& d = t[0];
    if (d == "rate") {
      recipe_.rate = static_cast<int>(number(bind(t, {"hz"}, 1), "hz", 0, 8000, 192000));
    } else if (d == "channels") {
      recipe_.channels = static_cast<int>(number(bind(t, {"count"}, 1), "count", 0, 1, 2));
    } else if (d == "peak") {
      recipe_.peakDb = number(bind(t, {"db"}, 1), "db", 0, -40, 0);
    } else if (d == "loudness") {
      // Without this line the optional stays empty, and the renderer scales to the peak level
      // instead.
      recipe_.loudness = number(bind(t, {"lufs"}, 1), "lufs", 0, -40, -6);
    } else if (d == "seed") {
      recipe_.seed = static_cast<unsigned>(number(bind(t, {"value"}, 1), "value", 0, 0, 4e9));
    } else if (d == "length") {
      // The minimum is above 0 because a length of 0 means "not set", both in validate() and in
      // the renderer.
      recipe_.length = number(bind(t, {"seconds"}, 1), "seconds", 0, 0.001, 600);
    } else if (d == "loop") {
      bind(t, {});
      recipe_.loop = true;
    } else if (d == "tempo") {
      recipe_.tempo = number(bind(t, {"bpm"}, 1), "bpm", 0, 20, 400);
    } else if (d == "beats") {
      recipe_.beats = static_cast<int>(number(bind(t, {"count"}, 1), "count", 0, 1, 16));
    } else if (d == "steps") {
      recipe_.stepsPerBeat = static_cast<int>(number(bind(t, {"count"}, 1), "count", 0, 1, 16));
    } else if (d == "bars") {
      recipe_.bars = static_cast<int>(number(bind(t, {"count"}, 1), "count", 0, 1, 512));
    } else if (d == "swing") {
      // At the limit of 0.25, the first half of a beat takes 0.5 + 0.25 = 0.75 of it.
      recipe_.swing = number(bind(t, {"amount"}, 1), "amount", 0, 0, 0.25);
    } else if (d == "echo") {
      auto v = bind(t, {"time", "feedback", "mix"}, 1);
      recipe_.echo.time = number(v, "time", 0, 0.001, 2);
      // Must stay below 1: the renderer divides by log(feedback) to count the repeats, and that is
      // 0 at 1. At 0.9 it counts 66 repeats down to a thousandth.
      recipe_.echo.feedback = number(v, "feedback", 0.3, 0, 0.9);
      recipe_.echo.mix = number(v, "mix", 0.3, 0, 1);
    } else if (d == "lowpass") {
      recipe_.lowpass = number(bind(t, {"hz"}, 1), "hz", 0, 200, 20000);
    } else if (d == "instrument") {
      auto v = bind(t, {"name"}, 1);
      const std::string& name = v["name"];
      if (recipe_.instruments.count(name)) fail("instrument '" + name + "' is defined twice");
      // The pointer stays valid while the block is read, as map nodes do not move. The duplicate
      // test has to come first, because operator[] would reopen the existing instrument without
      // complaint.
      instrument_ = &recipe_.instruments[name];
      instrument_->name = name;
      blockLine_ = lineNumber_;
    } else if (d == "play") {
      readPlay(t);
    } else if (d == "track") {
      auto v = bind(t, {"instrument", "gain", "pan", "gate", "unit"}, 1);
      Track track;
      track.instrument = v["instrument"];
      track.gain = number(v, "gain", 1, 0, 10);
      track.pan = number(v, "pan", 0, -1, 1);
      track.gate = number(v, "gate", 0.9, 0.05, 1);
      track.unit = static_cast<int>(number(v, "unit", 1, 1, 256));
      track.line = lineNumber_;
      recipe_.tracks.push_back(track);
      track_ = static_cast<int>(recipe_.tracks.size()) - 1;
      // Forgets the previous track's note, so a leading '-' fails here instead of indexing this
      // track's steps with an old position.
      lastNote_ = -1;
      barSteps_ = 0;
      blockLine_ = lineNumber_;
    } else if (d == "end") {
      fail("'end' without 'instrument' or 'track'");
    } else {
      fail("unknown directive '" + d + "'");
    }
  }

  void readPlay(const std::vector<std::string>& t) {
    auto v = bind(t, {"instrument", "pitch", "at", "dur", "gain", "pan"}, 1);
    NoteEvent note;
    note.instrument = v["instrument"];
    note.frequency = v.count("pitch") ? frequency(v["pitch"]) : 0;
    note.at = number(v, "at", 0, 0, 600);
    note.duration = number(v, "dur", 0.1, 0, 600);
    note.gain = number(v, "gain", 1, 0, 10);
    note.pan = number(v, "pan", 0, -1, 1);
    note.line = lineNumber_;
    recipe_.notes.push_back(note);
  }

  static Wave waveOf(const std::string& name, bool& ok) {
    static const std::map<std::string, Wave> waves = {{"sine", Wave::Sine},
                                                      {"triangle", Wave::Triangle},
                                                      {"square", Wave::Square},
                                                      {"saw", Wave::Saw},
                                                      {"noise", Wave::Noise}};
    auto it = waves.find(name);
    ok = it != waves.end();
    return ok ? it->second : Wave::Sine;
  }

  Curve curveOf(const std::map<std::string, std::string>& v) {
    auto it = v.find("curve");
    if (it == v.end() || it->second == "linear") return Curve::Linear;
    if (it->second == "out") return Curve::Out;
    if (it->second == "in") return Curve::In;
    fail("curve must be linear, out or in");
  }

  FilterType filterOf(const std::string& name) {
    if (name == "lowpass") return FilterType::Lowpass;
    if (name == "highpass") return FilterType::Highpass;
    if (name == "bandpass") return FilterType::Bandpass;
    fail("filter type must be lowpass, highpass or bandpass");
  }

  void readInstrumentLine(const std::vector<std::string>& t) {
    Instrument& in = *instrument_;
    const std::string& d = t[0];
    if (d == "end") {
      bind(t, {});
      instrument_ = nullptr;
    } else if (d == "wave") {
      auto v = bind(t, {"shape", "soft"}, 1);
      bool ok = false;
      in.wave = waveOf(v["shape"], ok);
      if (!ok) fail("wave must be sine, triangle, square, saw or noise");
      in.softness = number(v, "soft", 4, 0.5, 50);
    } else if (d == "env") {
      auto v = bind(t, {"attack", "decay", "sustain", "release"});
      // The fallbacks are the current values, so "env release=0.3" changes the release alone and a
      // second 'env' line adds to the first. Settings such as 'sweep' go back to fixed defaults
      // for whatever they leave out.
      in.env.attack = number(v, "attack", in.env.attack, 0, 60);
      in.env.decay = number(v, "decay", in.env.decay, 0, 60);
      in.env.sustain = number(v, "sustain", in.env.sustain, 0, 1);
      in.env.release = number(v, "release", in.env.release, 0, 60);
    } else if (d == "pitch") {
      in.pitch = frequency(bind(t, {"note"}, 1)["note"]);
      // "x" yields 0, which refers to the instrument's own pitch and so cannot define it.
      if (in.pitch == 0) fail("an instrument's pitch must be a note or a frequency");
    } else if (d == "sweep") {
      auto v = bind(t, {"to", "time", "from", "curve"}, 2);
      in.sweep.to = number(v, "to", 0, -96, 96);
      in.sweep.time = number(v, "time", 0, 0, 60);
      in.sweep.from = number(v, "from", 0, -96, 96);
      in.sweep.curve = curveOf(v);
    } else if (d == "vibrato") {
      auto v = bind(t, {"rate", "depth", "delay", "fade"}, 2);
      in.vibrato.rate = number(v, "rate", 5, 0, 100);
      in.vibrato.depth = number(v, "depth", 0, 0, 2400);
      in.vibrato.delay = number(v, "delay", 0, 0, 60);
      in.vibrato.fade = number(v, "fade", 0, 0, 60);
    } else if (d == "filter") {
      auto v = bind(t, {"type", "cutoff", "q", "to", "time"}, 2);
      in.filter.type = filterOf(v["type"]);
      in.filter.cutoff = number(v, "cutoff", 1000, 20, 20000);
      in.filter.q = number(v, "q", 0.707, 0.1, 30);
      // Left out, this stays 0, below the allowed minimum, and the cutoff does not move.
      in.filter.to = number(v, "to", 0, 20, 20000);
      in.filter.time = number(v, "time", 0, 0, 60);
    } else if (d == "fm") {
      auto v = bind(t, {"ratio", "index", "decay"}, 2);
      in.fm.ratio = number(v, "ratio", 0, 0.01, 32);
      in.fm.index = number(v, "index", 0, 0, 50);
      in.fm.decay = number(v, "decay", 0, 0, 60);
    } else if (d == "unison") {
      auto v = bind(t, {"voices", "cents"}, 2);
      in.unisonVoices = static_cast<int>(number(v, "voices", 1, 1, 7));
      in.unisonCents = number(v, "cents", 0, 0, 100);
    } else if (d == "gain") {
      in.gain = number(bind(t, {"value"}, 1), "value", 1, 0, 10);
    } else if (d == "pan") {
      in.pan = number(bind(t, {"value"}, 1), "value", 0, -1, 1);
    } else {
      fail("unknown instrument setting '" + d + "'");
    }
  }

  // One step token: "C4", "x", "C4+E4+G4", any of them with ":velocity"; "." rests, "-" holds.
  void readPatternLine(const std::vector<std::string>& t) {
    Track& track = recipe_.tracks[track_];
    if (t[0] == "end" && t.size() == 1) {
      closeBar();
      track_ = -1;
      return;
    }
    for (const auto& token : t) {
      if (token == "|") {
        // Closing an empty bar records nothing, so a '|' at the start or end of a line is
        // harmless.
        closeBar();
        bars_[track_].marked = true;
        continue;
      }
      Step step;
      if (token == "-") {
        if (lastNote_ < 0) fail("'-' holds nothing: no note before it");
        // The held token still gets an entry of length 0, so a step's index remains its position
        // in time. "C4 - - ." becomes lengths 3, 0, 0, 1, and the renderer skips the entries
        // without frequencies. A hold may cross bars and lines, as closeBar leaves lastNote_
        // alone.
        track.steps[lastNote_].length++;
        step.length = 0;
      } else if (token == ".") {
        // A rest ends the note, so a '-' after it is an error.
        lastNote_ = -1;
      } else {
        readChord(token, step);
        // Kept as an index because push_back may move the steps.
        lastNote_ = static_cast<int>(track.steps.size());
      }
      track.steps.push_back(step);
      ++barSteps_;
    }
    closeBar();  // a line ends a bar too
  }

  void readChord(const std::string& token, Step& step) {
    std::string notes = token;
    auto colon = token.find(':');
    if (colon != std::string::npos) {
      notes = token.substr(0, colon);
      // Wrapped in a one-entry map to reuse number()'s checks. The velocity covers the whole chord
      // and comes last: in "C4:0.5+E4" the text "0.5+E4" is not a number.
      step.velocity = number({{"velocity", token.substr(colon + 1)}}, "velocity", 1, 0, 4);
    }
    size_t start = 0;
    while (true) {
      auto plus = notes.find('+', start);
      // For the last note `plus` is npos, and the huge count that results makes substr run to the
      // end.
      step.frequencies.push_back(frequency(notes.substr(start, plus - start)));
      if (plus == std::string::npos) break;
      start = plus + 1;
    }
  }

  void closeBar() {
    if (barSteps_ > 0) bars_[track_].lengths.push_back({lineNumber_, barSteps_});
    barSteps_ = 0;
  }

  void validate() {
    for (const auto& note : recipe_.notes) {
      if (!recipe_.instruments.count(note.instrument)) {
        fail(note.line, "no instrument '" + note.instrument + "'");
      }
    }
    int songSteps = recipe_.songSteps();
    int barSize = recipe_.beats * recipe_.stepsPerBeat;
    for (size_t i = 0; i < recipe_.tracks.size(); ++i) {
      Track& track = recipe_.tracks[i];
      if (!recipe_.instruments.count(track.instrument)) fail(track.line, "no instrument '" + track.instrument + "'");
      track.stepCount = static_cast<int>(track.steps.size());
      if (track.stepCount == 0) fail(track.line, "track '" + track.instrument + "' has no steps");
      // Has to precede the divisibility test, where a song of 0 steps would pass for any track.
      if (recipe_.bars == 0) fail(track.line, "a track needs 'bars' (the song's length)");
      const BarMarks& marks = bars_[static_cast<int>(i)];
      if (marks.marked) {
        if (barSize % track.unit != 0) fail(track.line, "a bar does not hold a whole number of units");
        for (auto [line, steps] : marks.lengths) {
          // Lengths count tokens, not song steps: with 4 beats of 4 steps and unit 2, a bar holds
          // 16 / 2 = 8 tokens.
          if (steps != barSize / track.unit) {
            fail(line, "a bar of track '" + track.instrument + "' has " + std::to_string(steps) +
                           " tokens, expected " + std::to_string(barSize / track.unit));
          }
        }
      }
      int trackSteps = track.stepCount * track.unit;
      // The renderer repeats the pattern a whole number of times, so a remainder would leave the
      // song's end silent. With 64 song steps, 16 tokens of unit 2 span 32 and play twice; 12
      // tokens span 24 and fail. A pattern longer than the song fails too.
      if (songSteps % trackSteps != 0) {
        fail(track.line, "track '" + track.instrument + "' spans " + std::to_string(trackSteps) +
                             " steps, which do not divide the song's " + std::to_string(songSteps));
      }
    }
    // Without either, the loop would be 0 frames long, and the renderer takes frame positions
    // modulo that length.
    if (recipe_.loop && recipe_.length == 0 && recipe_.bars == 0) {
      fail(1, "a loop needs 'length' or 'bars'");
    }
    // The filter would leave a step where the loop's end meets its start.
    if (recipe_.loop && recipe_.lowpass > 0) fail(1, "'lowpass' is for one-shot sounds, not a loop");
    if (recipe_.notes.empty() && recipe_.tracks.empty()) fail(1, "the recipe plays no note");
  }

  const std::string& text_;
  Recipe recipe_;
  int lineNumber_ = 0;
  int blockLine_ = 0;
  Instrument* instrument_ = nullptr;
  int track_ = -1;  // index of the track being read
  int lastNote_ = -1;
  int barSteps_ = 0;
  // Bar lines, where a track uses them, must enclose whole bars.
  struct BarMarks {
    bool marked = false;
    std::vector<std::pair<int, int>> lengths;  // line, steps
  };
  // Keyed by track index. Lengths are gathered for each track but checked only if it used a '|',
  // so a track without bar lines may break its lines anywhere.
  std::map<int, BarMarks> bars_;
};

}  // namespace

Recipe RecipeParser::parse(const std::string& text, const std::string& sourceName) {
  return Reader(text, sourceName).read();
}

// The path doubles as the source name, so error messages begin with it.
Recipe RecipeParser::parseFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RecipeError(path + ": cannot be read");
  std::stringstream buffer;
  buffer << in.rdbuf();
  return parse(buffer.str(), path);
}

}  // namespace synth
