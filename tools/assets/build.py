"""Making the rows of the output table: stamps, a process pool, one file per job.

Incremental: every output has a stamp in <out>/.stamps/ holding the hash of its
recipe, of the source files it depends on, of this file (how outputs are written) and
of the installed tools that make its kind (festival, sox and lame for sounds, cairo
for pictures); an output whose file exists and whose stamp matches is skipped, so a
build folder made at an older commit, or before a tool was upgraded, remakes exactly
what changed. Outputs are written to a temporary name and renamed, so an interrupted
run never leaves a half file behind a valid stamp; a stamped output that is no longer
in the table (renamed, dropped) is removed with its stamp.
"""
import hashlib
import json
import multiprocessing
import os
import shutil
import subprocess
import sys
import time

from . import catalog, particles, scenefile, sounds
from .palette import ROOT

STAMP_DIR = ".stamps"
# Bump when the way outputs are made changes without any source file changing.
GENERATOR_VERSION = "1"

_file_hash_cache = {}
_THIS_FILE = "tools/assets/build.py"


def _file_hash(rel):
    if rel not in _file_hash_cache:
        with open(os.path.join(ROOT, rel), "rb") as f:
            _file_hash_cache[rel] = hashlib.sha256(f.read()).hexdigest()
    return _file_hash_cache[rel]


# The Debian packages whose programs and libraries make each kind of output: a new
# version of the voice speaks a line differently, a new cairo draws other pixels.
_SPEAKING = ["festival", "libestools2.5", "festvox-us-slt-hts", "festlex-cmu", "festlex-poslex",
             "sox", "libsox3", "libsox-fmt-mp3", "lame", "libmp3lame0"]
_TOOL_PACKAGES = {
    "sound": _SPEAKING,
    "speech": _SPEAKING,
    "picture": ["python3-cairo", "libcairo2", "libpixman-1-0", "libpng16-16"],
}

_tools_cache = {}


def tools_fingerprint(kind):
    """The installed versions of the packages that make `kind` ("" for kinds made by
    this code alone). Without dpkg the programs' own version lines stand in."""
    if kind not in _tools_cache:
        packages = _TOOL_PACKAGES.get(kind, [])
        text = ""
        if packages:
            try:
                proc = subprocess.run(["dpkg-query", "-W", "-f", "${Package} ${Version}\n"]
                                      + packages, stdout=subprocess.PIPE,
                                      stderr=subprocess.DEVNULL)
                text = proc.stdout.decode(errors="replace")
            except OSError:
                text = ""
            if not text.strip():
                programs = ["sox", "lame", "festival"] if kind != "picture" else []
                for program in programs:
                    try:
                        proc = subprocess.run([program, "--version"], stdout=subprocess.PIPE,
                                              stderr=subprocess.STDOUT)
                        text += proc.stdout.decode(errors="replace")
                    except OSError:
                        text += program + " missing\n"
                if kind == "picture":
                    import cairo
                    text = "%s %s" % (cairo.version, cairo.cairo_version_string())
        _tools_cache[kind] = text
    return _tools_cache[kind]


def _recipe_text(out):
    if out.kind == "picture":
        fn, params = out.recipe
        return json.dumps([fn.__module__, fn.__name__, params, out.size], sort_keys=True)
    if out.kind in ("scene", "text"):
        return json.dumps([out.recipe.__module__, out.recipe.__name__])
    return json.dumps(out.recipe, sort_keys=True)


def stamp(out):
    h = hashlib.sha256()
    h.update(GENERATOR_VERSION.encode())
    h.update(out.kind.encode())
    h.update(out.path.encode())
    h.update(_recipe_text(out).encode())
    h.update(tools_fingerprint(out.kind).encode())
    for dep in sorted(set(out.deps) | {_THIS_FILE}):
        h.update(dep.encode())
        h.update(_file_hash(dep).encode())
    if out.kind == "copy":
        with open(out.recipe, "rb") as f:
            h.update(hashlib.sha256(f.read()).hexdigest().encode())
    return h.hexdigest()


def _stamp_path(out_dir, path):
    return os.path.join(out_dir, STAMP_DIR, path + ".stamp")


def up_to_date(out_dir, out, digest):
    target = os.path.join(out_dir, out.path)
    sp = _stamp_path(out_dir, out.path)
    if not (os.path.isfile(target) and os.path.isfile(sp)):
        return False
    with open(sp, encoding="utf-8") as f:
        return f.read().strip() == digest


def make(out, target):
    """Writes one output to `target`."""
    if out.kind == "picture":
        from .draw import Picture
        fn, params = out.recipe
        pic = Picture(*out.size)
        fn(pic.ctx, pic.width, pic.height, **params)
        pic.save(target)
    elif out.kind == "scene":
        doc = out.recipe()
        scenefile.check(doc)
        with open(target, "w", encoding="utf-8") as f:
            f.write(scenefile.dumps(doc))
    elif out.kind == "text":
        with open(target, "w", encoding="utf-8") as f:
            f.write(out.recipe())
    elif out.kind == "particle":
        with open(target, "w", encoding="utf-8") as f:
            f.write(particles.plist(out.recipe))
    elif out.kind == "sound":
        sounds.make_sound(out.recipe, target)
    elif out.kind == "speech":
        sounds.make_speech(out.recipe["text"], out.recipe["voice"], target)
    elif out.kind == "copy":
        shutil.copyfile(out.recipe, target)
    else:
        raise ValueError("unknown output kind %s" % out.kind)


def _job(args):
    out_dir, path, digest = args
    out = catalog.OUTPUTS[path]
    target = os.path.join(out_dir, path)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    ext = os.path.splitext(path)[1]
    tmp = target + ".part" + ext
    try:
        make(out, tmp)
        os.replace(tmp, target)
        sp = _stamp_path(out_dir, path)
        os.makedirs(os.path.dirname(sp), exist_ok=True)
        with open(sp, "w", encoding="utf-8") as f:
            f.write(digest + "\n")
        return path, None
    except Exception as e:  # reported by the parent with the path
        if os.path.exists(tmp):
            os.remove(tmp)
        return path, "%s: %s" % (type(e).__name__, e)


# Slow jobs first, so two workers finish together.
_ORDER = {"sound": 0, "speech": 1, "picture": 2, "scene": 3, "text": 3, "particle": 4,
          "copy": 5}


def remove_dropped(out_dir, outputs):
    """Removes what an earlier generation left that the table no longer makes: a
    stamped output whose path is gone from it (and its stamp), and half files of an
    interrupted run. Files without a stamp are not ours and are left alone. Returns the
    removed paths."""
    removed = []
    stamps = os.path.join(out_dir, STAMP_DIR)
    for base, dirs, names in os.walk(stamps):
        for name in names:
            sp = os.path.join(base, name)
            path = os.path.relpath(sp, stamps)
            if not path.endswith(".stamp"):
                continue
            path = path[:-len(".stamp")]
            if path in outputs:
                continue
            target = os.path.join(out_dir, path)
            if os.path.isfile(target):
                os.remove(target)
            os.remove(sp)
            removed.append(path)
    for base, dirs, names in os.walk(out_dir):
        dirs[:] = [d for d in dirs if not (base == out_dir and d == STAMP_DIR)]
        for name in names:
            stem, ext = os.path.splitext(name)
            if stem.endswith(".part") and os.path.splitext(stem[:-len(".part")])[1] == ext:
                os.remove(os.path.join(base, name))
                removed.append(os.path.relpath(os.path.join(base, name), out_dir))
    return sorted(removed)


def generate(out_dir, jobs=2, verbose=False):
    outputs = catalog.load()
    os.makedirs(out_dir, exist_ok=True)
    for path in remove_dropped(out_dir, outputs):
        print("gen-data: removed %s (no longer made)" % path)
    todo = []
    for path, out in outputs.items():
        digest = stamp(out)
        if not up_to_date(out_dir, out, digest):
            todo.append((out_dir, path, digest))
    big_first = {"sounds/bg.mp3": -1}
    todo.sort(key=lambda t: (big_first.get(t[1], _ORDER[outputs[t[1]].kind]), t[1]))
    start = time.monotonic()
    errors = []
    if todo:
        ctx = multiprocessing.get_context("fork")
        with ctx.Pool(processes=max(1, jobs)) as pool:
            for path, err in pool.imap_unordered(_job, todo):
                if err:
                    errors.append((path, err))
                elif verbose:
                    print("  made", path)
    took = time.monotonic() - start
    print("gen-data: %d outputs, %d made, %d up to date, %.1f s"
          % (len(outputs), len(todo) - len(errors), len(outputs) - len(todo), took))
    for path, err in errors:
        print("gen-data: FAILED %s: %s" % (path, err), file=sys.stderr)
    return 1 if errors else 0
