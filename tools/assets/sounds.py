"""Making the game's sounds: spoken lines with festival, effects and music with sox.

Everything is reproducible: sox always runs with -R (fixed dither and noise seeds),
lame gets fixed options and writes no tags, and every sound is rendered until two
renders agree byte for byte (see _agreed; tools/assets/check-reproducible checks the result). Audio is
mono, 22,050 Hz, kept short and soft (peaks near -3 dBFS, music lower).

Sound recipes (assets/sounds.json), one per file:
  {"voices": [voice, ...], "effects": [...], "repeat": n}
     voices are mixed; a voice is {"wave": "pluck|sine|triangle|square|sawtooth",
     "notes": [[note, seconds], ...] (note "r" is a rest; a note may be "C4" or a
     frequency like "440" or a sweep "300:900"), "release": s, "gain": dB,
     "effects": [...]}, or {"noise": "white|pink|brown", "seconds": s, "effects": [...]},
     or {"say": text, "voice": {...}} (a spoken line, see render_speech); any voice may have "delay": s
  "effects" are sox effect words applied to the mix, then the whole is peak-normalised
  to "peak" dB (default -3).
"""
import os
import re
import shutil
import subprocess
import tempfile

RATE = "22050"


def _run(args):
    proc = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if proc.returncode != 0:
        raise RuntimeError("%s failed: %s" % (args[0], proc.stderr.decode(errors="replace")))
    return proc


def _split(effects):
    words = []
    for e in effects:
        words.extend(str(e).split())
    return words


_SEMITONES = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def frequency(note):
    """Hz of a note name ("C4", "F#3", "Bb5"), or the text itself when it is already
    a frequency or a sweep ("440", "300:900")."""
    if note[0] not in _SEMITONES:
        return note
    n = _SEMITONES[note[0]]
    rest = note[1:]
    if rest.startswith("#"):
        n, rest = n + 1, rest[1:]
    elif rest.startswith("b"):
        n, rest = n - 1, rest[1:]
    n += (int(rest) - 4) * 12
    return "%.3f" % (440.0 * 2 ** (n / 12.0))


def _note_input(wave, note, seconds, release):
    if note == "r":
        return "|sox -R -n -r %s -c 1 -p synth %s sine 0 vol 0" % (RATE, seconds)
    note = frequency(note)
    fade_out = min(release, seconds)
    return ("|sox -R -n -r %s -c 1 -p synth %s %s %s fade q 0.005 %s %s"
            % (RATE, seconds, wave, note, seconds, fade_out))


def _finishing(voice):
    """The sox effects a voice ends with: its own, then its gain and its delay."""
    args = _split(voice.get("effects", []))
    if "gain" in voice:
        args += ["gain", str(voice["gain"])]
    if voice.get("delay"):
        args += ["pad", str(voice["delay"])]
    return args


def _render_voice(voice, path, workdir):
    if "say" in voice:
        v = dict(voice.get("voice", {}))
        render_speech(voice["say"], v, path)
        _run(["sox", "-R", path, path + ".tmp.wav"] + _finishing(voice))
        os.replace(path + ".tmp.wav", path)
        return
    if "noise" in voice:
        args = ["sox", "-R", "-n", "-r", RATE, "-c", "1", "-b", "16", path, "synth",
                str(voice["seconds"]), voice["noise"] + "noise"]
    else:
        wave = voice.get("wave", "sine")
        release = float(voice.get("release", 0.05))
        inputs = [_note_input(wave, n[0], n[1], release) for n in voice["notes"]]
        args = ["sox", "-R"] + inputs + ["-r", RATE, "-c", "1", "-b", "16", path]
    _run(args + _finishing(voice))


def render_recipe(recipe, wav_path, workdir):
    parts = []
    for i, voice in enumerate(recipe["voices"]):
        p = os.path.join(workdir, "voice%d.wav" % i)
        _render_voice(voice, p, workdir)
        parts.append(p)
    mixed = os.path.join(workdir, "mix.wav")
    if len(parts) == 1:
        shutil.copyfile(parts[0], mixed)
    else:
        _run(["sox", "-R", "-m"] + parts + [mixed])
    looped = mixed
    if recipe.get("repeat", 1) > 1:
        looped = os.path.join(workdir, "loop.wav")
        _run(["sox", "-R", mixed, looped, "repeat", str(recipe["repeat"] - 1)])
    _run(["sox", "-R", looped, "-r", RATE, "-c", "1", "-b", "16", wav_path]
         + _split(recipe.get("effects", [])) + ["norm", str(recipe.get("peak", -3))])


# The princess's voice: festival's HTS voice of a US English woman. Measured with the
# recogniser of tools/assets/check-data (tools/assets/listen.py) on every line of
# assets/speech.json, it was the clearest female voice we could install (espeak-ng's,
# raised, was misheard four words in five); shifting its pitch afterwards with sox
# costs as much as that, so the voice keeps its own pitch and only its speed is set.
FESTIVAL_VOICE = "cmu_us_slt_arctic_hts"


def _festival(line, voice, raw):
    """Speaks `line` with festival's text2wave: the voice named, at `speed` times its
    natural rate (its HTS engine's own duration setting, so a faster line is still
    whole words, not clipped)."""
    name = voice.get("voice", FESTIVAL_VOICE)
    if not re.fullmatch(r"[a-z0-9_]+", name):
        raise ValueError("not a festival voice name: %r" % name)
    speed = float(voice.get("speed", 1.0))
    if not 0.5 <= speed <= 2.0:
        raise ValueError("speed %r is outside 0.5 to 2" % speed)
    setup = raw + ".scm"
    with open(setup, "w", encoding="utf-8") as f:
        f.write("(voice_%s)\n" % name)
        f.write("(set! hts_engine_params (cons (list \"-r\" %r) hts_engine_params))\n" % speed)
    text = raw + ".txt"
    with open(text, "w", encoding="utf-8") as f:
        f.write(line + "\n")
    _run(["text2wave", "-eval", setup, "-o", raw, text])


def render_speech(line, voice, wav_path):
    """A spoken line in `voice`: {"voice": festival voice, "speed": rate}."""
    raw = wav_path + ".raw.wav"
    _festival(line, voice, raw)
    # Trim the silence around the words (a gentle threshold, so a soft first sound, the
    # "p" of "Pretty!", stays), leave a short breath before and a short tail after,
    # brighten a little, soft peak.
    _run(["sox", "-R", raw, "-r", RATE, "-c", "1", "-b", "16", wav_path,
          "silence", "1", "0.01", "0.1%", "reverse", "silence", "1", "0.01", "0.1%",
          "reverse", "treble", "+3", "pad", "0.05", "0.12", "norm", "-3"])


# MP3 bit rates (kbps, 22.05 kHz mono). At 128 the recogniser hears the spoken lines
# decoded from the MP3 exactly as well as the WAV they were made from (word error rate
# 0.304 on both); from 32 to 112 it scored between 0.284 and 0.325, each rate mishearing
# other lines. Effects and music keep the smaller rate.
SPEECH_KBPS = "128"
SOUND_KBPS = "48"


def encode(wav_path, out_path, kbps=SOUND_KBPS):
    if out_path.endswith(".mp3"):
        _run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", kbps, "--resample",
              "22.05", wav_path, out_path])
    elif out_path.endswith(".wav"):
        shutil.copyfile(wav_path, out_path)
    elif out_path.endswith(".ogg"):
        _run(["sox", "-R", wav_path, "-C", "3", out_path])
    else:
        raise ValueError("no encoder for %s" % out_path)


# Renders of one recipe made before giving up when no two of them agree.
MOST_RENDERS = 5


def _agreed(render, out_path):
    """Calls render(path) until two renders are byte for byte the same and keeps that
    one as out_path. A build once made a congratulation whose speech differed from
    every other build's (the rest of the sound was the same), and one render in a few
    thousand here differs too, so a sound is only kept when it is the sound the tools
    make; no agreement at all is an error, not a file."""
    with tempfile.TemporaryDirectory(prefix="lagoonette-agree-") as d:
        seen = []
        for attempt in range(MOST_RENDERS):
            path = os.path.join(d, "render%d%s" % (attempt, os.path.splitext(out_path)[1]))
            render(path)
            with open(path, "rb") as f:
                data = f.read()
            if data in seen:
                shutil.copyfile(path, out_path)
                return
            seen.append(data)
    raise RuntimeError("%d renders of %s, no two alike" % (MOST_RENDERS, out_path))


def make_sound(recipe, out_path):
    def render(path):
        with tempfile.TemporaryDirectory(prefix="lagoonette-snd-") as d:
            wav = os.path.join(d, "out.wav")
            render_recipe(recipe, wav, d)
            speaks = any("say" in v for v in recipe["voices"])
            encode(wav, path, SPEECH_KBPS if speaks else SOUND_KBPS)
    _agreed(render, out_path)


def make_speech(line, voice, out_path):
    def render(path):
        with tempfile.TemporaryDirectory(prefix="lagoonette-say-") as d:
            wav = os.path.join(d, "out.wav")
            render_speech(line, voice, wav)
            encode(wav, path, SPEECH_KBPS)
    _agreed(render, out_path)


def stats(path):
    """Peak level (0 … 1) and length in seconds of an audio file, from sox."""
    proc = subprocess.run(["sox", path, "-n", "stats"], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE)
    values = {}
    for line in proc.stderr.decode(errors="replace").splitlines():
        parts = line.rsplit(None, 1)
        if len(parts) == 2:
            values[parts[0].strip()] = parts[1]
    peak = float(values.get("Pk lev dB", "-inf").replace("-inf", "-999"))
    length = float(values.get("Length s", "0"))
    return {"peak_db": peak, "seconds": length}
