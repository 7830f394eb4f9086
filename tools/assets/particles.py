"""Writing particle files (*.plist): XML property lists with our documented keys
(engine/content/README.md). Values keep their JSON types: int -> <integer>,
float -> <real>, bool -> <true/>/<false/>, str -> <string>."""
from xml.sax.saxutils import escape

KNOWN_KEYS = {
    "texture", "maxParticles", "duration", "emissionRate", "lifespan", "lifespanVariance",
    "angle", "angleVariance", "speed", "speedVariance", "gravityX", "gravityY",
    "radialAccel", "tangentialAccel", "sourceVarianceX", "sourceVarianceY", "startSize",
    "startSizeVariance", "endSize", "startSpin", "endSpin", "startColor", "endColor",
    "startColorVariance", "additive",
}


def _value(v):
    if isinstance(v, bool):
        return "<true/>" if v else "<false/>"
    if isinstance(v, int):
        return "<integer>%d</integer>" % v
    if isinstance(v, float):
        return "<real>%s</real>" % repr(v)
    if isinstance(v, str):
        return "<string>%s</string>" % escape(v)
    raise TypeError("plist value %r" % (v,))


def plist(keys):
    unknown = set(keys) - KNOWN_KEYS
    if unknown:
        raise KeyError("unknown particle keys: %s" % ", ".join(sorted(unknown)))
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>"]
    for k in sorted(keys):
        lines.append("  <key>%s</key>%s" % (k, _value(keys[k])))
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def frames_plist(texture, frames):
    """A sprite-sheet frame file: picture name and one rectangle per frame name
    (pixels, origin top left of the sheet). See README "Sprite-sheet frame files"."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>",
             "  <key>texture</key>%s" % _value(texture), "  <key>frames</key>", "  <dict>"]
    for name in sorted(frames):
        x, y, w, h = frames[name]
        lines.append("    <key>%s</key><dict><key>x</key>%s<key>y</key>%s"
                     "<key>width</key>%s<key>height</key>%s</dict>"
                     % (escape(name), _value(x), _value(y), _value(w), _value(h)))
    lines += ["  </dict>", "</dict>", "</plist>", ""]
    return "\n".join(lines)
