"""Listening to the spoken lines with an offline recogniser (pocketsphinx, US English
model): what it hears in each file and how many of the line's words it gets wrong.

The recogniser stands in for a small child's ear: it does not guess from context, so
a line it mishears is a line a child who cannot read may not understand either.

    heard = recognise(["a.mp3", "b.mp3"])        # {"a.mp3": "hi welcome to ...", ...}
    errors, words = word_errors("Hi! Welcome!", heard["a.mp3"])

An MP3 is decoded as the game decodes it: libmpg123, gapless (the mpg123 program), so
the recogniser hears the same samples, starting where the game's start; then sox makes
every file 16 kHz mono (the model's rate), and all of them go through one
pocketsphinx_batch run, so the model is loaded once.
"""
import os
import re
import subprocess
import tempfile

RECOGNISER = "pocketsphinx_batch"
RATE = "16000"


def words(text):
    """The words of a line as the recogniser writes them: lower case, apostrophes
    kept ("let's"), every other mark dropped."""
    return re.findall(r"[a-z]+(?:'[a-z]+)*", text.lower())


def word_errors(said, heard):
    """(words substituted, dropped or added, words said): the edit distance between
    the two word lists."""
    ref, hyp = words(said), words(heard)
    row = list(range(len(hyp) + 1))
    for i, r in enumerate(ref, 1):
        prev, row[0] = row[0], i
        for j, h in enumerate(hyp, 1):
            prev, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, prev + (r != h))
    return row[len(hyp)], len(ref)


def _run(args):
    proc = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if proc.returncode != 0:
        raise RuntimeError("%s failed: %s" % (args[0], proc.stderr.decode(errors="replace")[-2000:]))
    return proc


def decoded(path, wav):
    """The file the game plays, as samples: an MP3 decoded gapless into `wav` (no
    encoder delay before the first word, no padding after the last); any other file is
    itself."""
    if not path.endswith(".mp3"):
        return path
    _run(["mpg123", "-q", "-w", wav, path])
    return wav


def recognise(paths):
    """What the recogniser hears in each audio file: {path: text} ("" for silence)."""
    with tempfile.TemporaryDirectory(prefix="lagoonette-listen-") as d:
        ids = []
        for i, path in enumerate(paths):
            uid = "line%03d" % i
            source = decoded(path, os.path.join(d, uid + ".wav"))
            _run(["sox", "-R", source, "-t", "raw", "-r", RATE, "-c", "1", "-b", "16",
                  "-e", "signed-integer", os.path.join(d, uid + ".raw")])
            ids.append(uid)
        ctl = os.path.join(d, "lines.ctl")
        with open(ctl, "w", encoding="utf-8") as f:
            f.write("".join(uid + "\n" for uid in ids))
        hyp = os.path.join(d, "lines.hyp")
        _run([RECOGNISER, "-adcin", "yes", "-cepdir", d, "-cepext", ".raw", "-samprate", RATE,
              "-ctl", ctl, "-hyp", hyp, "-logfn", os.devnull])
        heard = {}
        with open(hyp, encoding="utf-8", errors="replace") as f:
            for line in f:
                m = re.match(r"^(.*?)\s*\((\S+)\s+-?\d+\)\s*$", line)
                if m:
                    heard[m.group(2)] = m.group(1)
    return {path: heard.get(uid, "") for path, uid in zip(paths, ids)}
