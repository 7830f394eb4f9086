// The two promotion index parsers: what a well-formed index yields, and every shape
// past the limits rejected whole.
#include <gtest/gtest.h>

#include <string>

#include "bridge/PromotionIndex.h"

using bridge::parseExitIndex;
using bridge::parsePanelIndex;

// An index that only just fits the rules must still give four ids in their written order and one
// picture link. Ids and link are compared after trimming, so "<ids> a ,\nb" has to yield plain "a"
// and "b".
TEST(ExitIndex, IdsAndPictureComeOutInOrder) {
    struct Case {
        const char* what;
        std::string text;
        std::array<std::string, 4> ids;
        std::string url;
    };
    const Case cases[] = {
        {"the plain shape", "<ids>a,b,c,d</ids><img>http://u/p.png</img>", {"a", "b", "c", "d"}, "http://u/p.png"},
        {"real package ids, https", "<ids>com.x.one,com.x.two,com.x.three,com.x.four</ids><img>https://s/e.png</img>\n",
         {"com.x.one", "com.x.two", "com.x.three", "com.x.four"}, "https://s/e.png"},
        {"text before the last <ids>", "junk<ids>old<ids>a,b,c,d</ids><img>http://u</img>", {"a", "b", "c", "d"},
         "http://u"},
        {"the last <img> after </ids>", "<ids>a,b,c,d</ids><img>http://x<img>http://u</img>", {"a", "b", "c", "d"},
         "http://u"},
        {"blanks around the pieces", "<ids> a ,\nb,c ,d\r\n</ids>\n<img> http://u </img>\n", {"a", "b", "c", "d"},
         "http://u"},
        {"nine pieces are the most", "<ids>a,b,c,d</ids><img>http://u</img>,5,6,7,8,9", {"a", "b", "c", "d"}, "http://u"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a reason left by one row can't show up in the message
        // of the next.
        std::string why;
        auto index = parseExitIndex(c.text, &why);
        // ASSERT rather than EXPECT, because the lines below dereference the result. A refused row
        // therefore ends the test, and later rows are not tried.
        ASSERT_TRUE(index) << c.what << ": " << why;
        EXPECT_EQ(index->exitStoreIds, c.ids) << c.what;
        EXPECT_EQ(index->pictureUrl, c.url) << c.what;
    }
}

// Apart from the empty text, each row spoils the plain shape in one way, so a row that gets
// through points to a single rule. No partial result is allowed: three good ids don't save a bad
// fourth.
TEST(ExitIndex, BadShapesAreRejectedWhole) {
    // The NUL row gives its length because building a string from a bare literal would stop at the
    // NUL and leave a valid index. The 39 is 37 visible characters, the written NUL and the
    // literal's own terminator. In the last row the padding is blanks, which are accepted around
    // pieces, so the length alone has to cause the refusal.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"ten pieces", "<ids>a,b,c,d</ids><img>http://u</img>,5,6,7,8,9,10"},
        {"three ids", "<ids>a,b,c</ids><img>http://u</img>"},
        {"no <ids>", "a,b,c,d</ids><img>http://u</img>"},
        {"no </ids>", "<ids>a,b,c,d<img>http://u</img>"},
        {"no <img>", "<ids>a,b,c,d</ids>http://u</img>"},
        {"no </img>", "<ids>a,b,c,d</ids><img>http://u"},
        {"an empty id", "<ids>a,,c,d</ids><img>http://u</img>"},
        {"an id with a space", "<ids>a,b c,c,d</ids><img>http://u</img>"},
        {"an id that is a path", "<ids>a,../../etc,c,d</ids><img>http://u</img>"},
        {"an id that is a link", "<ids>a,b,c,market://x</ids><img>http://u</img>"},
        {"a picture that is a file", "<ids>a,b,c,d</ids><img>file:///etc/passwd</img>"},
        {"an empty picture link", "<ids>a,b,c,d</ids><img></img>"},
        {"a comma inside the link", "<ids>a,b,c,d</ids><img>http://u/a,b.png</img>"},
        {"not UTF-8", "<ids>a,b,c,d</ids><img>http://u</img>\xff"},
        {"a NUL", std::string("<ids>a,b,c,d</ids><img>http://u</img>\0", 39)},
        {"an id over 255 characters", "<ids>" + std::string(256, 'a') + ",b,c,d</ids><img>http://u</img>"},
        {"longer than the index limit", "<ids>a,b,c,d</ids><img>http://u</img>" + std::string(bridge::kMaximumIndexBytes, ' ')},
    };
    for (const auto& [what, text] : cases) EXPECT_FALSE(parseExitIndex(text)) << what;
}

namespace {

// A panel index with record `index` (1..9) replaced by `value`.
std::string panelWith(int index, const std::string& value) {
    std::string records[9] = {"first=on",     "second=off", "useCase=2",          "load=5",  "show=1",
                              "apps=a,b,c,d", "thumb=http://t", "panelApp=com.p", "panel=http://p"};
    // Records count from 1 and the array from 0; an index outside 1 to 9 would write past the
    // array.
    records[index - 1] = value;
    std::string text;
    for (int i = 0; i < 9; ++i) text += (i ? "|" : "") + records[i];
    return text;
}

}  // namespace

TEST(PanelIndex, RecordsComeOutAsValues) {
    std::string why;
    // Record 1 is replaced by its own default, which leaves the standard index unchanged.
    auto index = parsePanelIndex(panelWith(1, "first=on"), &why);
    ASSERT_TRUE(index) << why;
    EXPECT_TRUE(index->flag1);
    EXPECT_FALSE(index->flag2);
    EXPECT_EQ(index->useCase, 2);
    EXPECT_EQ(index->load, 5);
    EXPECT_EQ(index->show, 1);
    EXPECT_EQ(index->newAppIds, (std::array<std::string, 4>{"a", "b", "c", "d"}));
    EXPECT_EQ(index->thumbnailUrl, "http://t");
    EXPECT_EQ(index->panelStoreId, "com.p");
    EXPECT_EQ(index->panelUrl, "http://p");
}

// Only the position and the text after the last "=" matter: "a=b=c=3" in third place gives use
// case 3, and a bare "on" in second place sets the second flag.
TEST(PanelIndex, EachRecordReadsAfterItsLastEquals) {
    struct Case {
        const char* what;
        std::string text;
        bool flag1, flag2;
        int useCase;
        std::string thumbnailUrl, panelUrl;
    };
    // "ON" is read as false and not refused, since only lower-case "on" sets a flag. Records 6 to
    // 9 may be left out, which leaves both links empty, but five records are the least that pass.
    const Case cases[] = {
        {"labels are ignored", panelWith(1, "any label at all=on"), true, false, 2, "http://t", "http://p"},
        {"no label", panelWith(2, "on"), true, true, 2, "http://t", "http://p"},
        {"three '=' are allowed", panelWith(3, "a=b=c=3"), true, false, 3, "http://t", "http://p"},
        {"a flag that is not on", panelWith(1, "first=ON"), false, false, 2, "http://t", "http://p"},
        {"a negative use case", panelWith(3, "useCase=-1"), true, false, -1, "http://t", "http://p"},
        {"records 7 and 9 empty", "first=on|second=off|useCase=2|load=5|show=1|apps=a,b,c,d|thumb=|panelApp=com.p|panel=",
         true, false, 2, "", ""},
        {"a trailing newline", panelWith(9, "panel=http://p\n"), true, false, 2, "http://t", "http://p"},
        {"records 6 to 9 missing", "first=on|second=off|useCase=2|load=5|show=1", true, false, 2, "", ""},
    };
    for (const Case& c : cases) {
        std::string why;
        auto index = parsePanelIndex(c.text, &why);
        ASSERT_TRUE(index) << c.what << ": " << why;
        EXPECT_EQ(index->flag1, c.flag1) << c.what;
        EXPECT_EQ(index->flag2, c.flag2) << c.what;
        EXPECT_EQ(index->useCase, c.useCase) << c.what;
        // Empty here stands for a record that is blank as well as one that is missing; the parser
        // must accept both.
        EXPECT_EQ(index->thumbnailUrl, c.thumbnailUrl) << c.what;
        EXPECT_EQ(index->panelUrl, c.panelUrl) << c.what;
    }
}

TEST(PanelIndex, BadShapesAreRejectedWhole) {
    // Several rows sit just past a limit that the accepted rows touch: four "=" against three,
    // four records against five, 601 seconds against ten minutes. A use case of -1 passes while a
    // show time of -1 does not. In the UTF-8 row, \xc3 opens a two-byte character that "=" can't
    // complete.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"ten records", panelWith(9, "panel=http://p|extra")},
        {"four records", "first=on|second=off|useCase=2|load=5"},
        {"four '=' in a record", panelWith(1, "a=b=c=d=on")},
        {"record 3 not a number", panelWith(3, "useCase=two")},
        {"record 4 not a number", panelWith(4, "load=5s")},
        {"record 5 not a number", panelWith(5, "show=")},
        {"record 3 a real number", panelWith(3, "useCase=2.5")},
        {"record 4 past an int", panelWith(4, "load=99999999999")},
        {"record 5 negative seconds", panelWith(5, "show=-1")},
        {"record 4 longer than ten minutes", panelWith(4, "load=601")},
        {"record 6 with three ids", panelWith(6, "apps=a,b,c")},
        {"record 6 with five ids", panelWith(6, "apps=a,b,c,d,e")},
        {"record 6 with a path", panelWith(6, "apps=a,b,c,../d")},
        {"record 7 not a web link", panelWith(7, "thumb=file:///etc/passwd")},
        {"record 8 not a package id", panelWith(8, "panelApp=market://x")},
        {"record 9 with a space", panelWith(9, "panel=http://p q")},
        {"not UTF-8", panelWith(1, "first\xc3=on")},
        {"longer than the index limit", panelWith(1, std::string(bridge::kMaximumIndexBytes, 'x'))},
    };
    for (const auto& [what, text] : cases) EXPECT_FALSE(parsePanelIndex(text)) << what;
}
