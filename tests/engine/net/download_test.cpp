// The downloader against the loopback promotion server: files land at their storage
// path only when whole; failures leave nothing behind; a destroyed downloader calls
// nobody back.
#include <filesystem>
#include <memory>
#include <vector>

#include "Pictures.h"
#include "engine/net/Downloader.h"
#include "engine/net/PictureCheck.h"
#include "support/NetFixture.h"
#include "support/EndlessPicture.h"
#include "support/TempDir.h"

using engine::net::DownloadError;
using engine::net::Downloader;
using engine::net::DownloadUnit;

namespace {

// Runs the Downloader against a local PromoServer and checks both what its callbacks report and
// which files remain in a temporary folder. The fixture turns each success or error into an
// Outcome, with ok telling which callback fired and message left empty on success. Results arrive
// on later steps and not inside createDownloadFileTasks(), so a test queues its units and then
// steps the stage until outcomes holds what it waits for. The last test needs no server: it feeds
// whole and damaged files straight to decodesAsPng().
struct Outcome {
    std::string url, storagePath, customId, batchId;
    bool ok = false;
    std::string message;
};

}  // namespace

class Download : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        downloader = std::make_unique<Downloader>();
        downloader->onSuccess = [this](const std::string& url, const std::string& path, const std::string& id,
                                       const std::string& batch) { outcomes.push_back({url, path, id, batch, true, {}}); };
        downloader->onError = [this](const DownloadError& error) {
            outcomes.push_back({error.url, error.storagePath, error.customId, error.batchId, false, error.message});
        };
        // Only the number of calls is kept, since how often progress is reported depends on how
        // the data arrives.
        downloader->onProgress = [this](double, double, const std::string&, const std::string&) { ++progressCalls; };
    }
    void TearDown() override {
        // The callbacks write into members of the fixture, and outcomes is declared after
        // downloader, so it would be destroyed first. Resetting here ends the downloader while all
        // it writes to still exists, and before the base fixture is torn down.
        downloader.reset();
        NetFixture::TearDown();
    }

    // Lists whatever is in the folder, so a partial file under another name is seen too. The names
    // are sorted because directory iteration has no fixed order.
    std::vector<std::string> filesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
    std::unique_ptr<Downloader> downloader;
    std::vector<Outcome> outcomes;
    int progressCalls = 0;
};

TEST_F(Download, AWholePictureLandsAtItsStoragePath) {
    promo::PromoServer& server = startServer();
    std::string url = server.baseUrl() + promo::kExitPicturePath;
    downloader->createDownloadFileTasks({{url, dir.file("exitImage.png"), url}}, "exitLoader");
    runUntil([&] { return !outcomes.empty(); });
    // An assertion that stops the test, because the lines below index outcomes[0].
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].ok) << outcomes[0].message;
    EXPECT_EQ(outcomes[0].url, url);
    EXPECT_EQ(outcomes[0].storagePath, dir.file("exitImage.png"));
    EXPECT_EQ(outcomes[0].customId, url);
    EXPECT_EQ(outcomes[0].batchId, "exitLoader");
    EXPECT_EQ(dir.read("exitImage.png"), promo::exitPicturePng());
    EXPECT_TRUE(engine::net::decodesAsPng(dir.file("exitImage.png")));
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"exitImage.png"});
    EXPECT_GT(progressCalls, 0);
}

TEST_F(Download, FailuresLeaveNoFileBehind) {
    struct Case {
        const char* what;
        promo::Faults faults;
        std::string path;
        size_t fileLimit;
        bool dropConnections;
    };
    // 8 MiB is 8,388,608 bytes. The streamed case sends 9 MiB to pass it, while the case with a
    // limit of 1000 relies on the ordinary picture being larger than that.
    const size_t limit = 8 * 1024 * 1024;
    const Case cases[] = {
        {"404", {}, "/fernwick_extra/pictures/none.png", limit, false},
        {"a status the server chose", {.status = 500}, promo::kExitPicturePath, limit, false},
        {"cut half way", {.truncate = true}, promo::kExitPicturePath, limit, false},
        {"over the file limit", {}, promo::kExitPicturePath, 1000, false},
        {"over the limit, streamed", {.oversizeBytes = 9 * 1024 * 1024}, promo::kExitPicturePath, limit, false},
        {"stalled past the timeout", {.stall = true}, promo::kExitPicturePath, limit, false},
        {"the connection dropped", {}, promo::kExitPicturePath, limit, true},
    };
    for (const Case& c : cases) {
        outcomes.clear();
        // Each case gets a server with its own faults, so the address is built again from the new
        // baseUrl().
        promo::PromoServer& server = startServer({.faults = c.faults, .dropConnections = c.dropConnections});
        // The downloader is shared by all cases, so the limit is set every time; otherwise the
        // 1000 of one case would carry over into the next.
        downloader->setFileLimit(c.fileLimit);
        // The short timeout lets the stalled case end in an error by itself, which the wait below
        // depends on.
        downloader->setTransferTimeout(0.5);
        std::string url = server.baseUrl() + c.path;
        downloader->createDownloadFileTasks({{url, dir.file("adImage.png"), url}}, "promotionLoader");
        runUntil([&] { return !outcomes.empty(); });
        ASSERT_EQ(outcomes.size(), 1u) << c.what;
        EXPECT_FALSE(outcomes[0].ok) << c.what;
        EXPECT_EQ(outcomes[0].batchId, "promotionLoader") << c.what;
        // Checked inside the loop because all cases share one folder, so a leftover is blamed on
        // the case that made it.
        EXPECT_TRUE(filesInFolder().empty()) << c.what;
        server.stop();
    }
}

TEST_F(Download, AddressesThatAreNotWebLinksFailAtTheNextStep) {
    for (std::string url : {"", "file:///etc/passwd", "ftp://127.0.0.1/x.png", "javascript:alert(1)"}) {
        outcomes.clear();
        downloader->createDownloadFileTasks({{url, dir.file("newImage.png"), url}}, "thumbLoader");
        // Even an address refused at once is not reported from inside the call. The error waits
        // for the next stage step, so a caller is never called back while still queuing.
        EXPECT_TRUE(outcomes.empty()) << url;
        engine::Stage::instance().step();
        ASSERT_EQ(outcomes.size(), 1u) << url;
        EXPECT_FALSE(outcomes[0].ok) << url;
        EXPECT_EQ(outcomes[0].batchId, "thumbLoader");
    }
    EXPECT_TRUE(filesInFolder().empty());
}

TEST_F(Download, ABatchFinishesEveryUnit) {
    promo::PromoServer& server = startServer();
    std::vector<DownloadUnit> units;
    for (const char* path : {promo::kExitPicturePath, promo::kThumbnailPicturePath, promo::kPanelPicturePath}) {
        std::string url = server.baseUrl() + path;
        // The file name is the last part of the address path, so the three paths must end in
        // different names to land side by side.
        units.push_back({url, dir.file(std::filesystem::path(path).filename()), url});
    }
    downloader->createDownloadFileTasks(units, "batch");
    // Waits for a count and not for a certain unit, since the test expects no order among the
    // three.
    runUntil([&] { return outcomes.size() == 3; });
    ASSERT_EQ(outcomes.size(), 3u);
    for (const Outcome& outcome : outcomes) EXPECT_TRUE(outcome.ok) << outcome.url << ": " << outcome.message;
    EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"exit-apps.png", "new-apps.png", "panel.png"}));
}

TEST_F(Download, ADestroyedDownloaderCallsNobodyAndLeavesNoPartialFile) {
    promo::PromoServer& server = startServer({.faults = {.delayMilliseconds = 300}});
    std::string url = server.baseUrl() + promo::kPanelPicturePath;
    downloader->createDownloadFileTasks({{url, dir.file("adImage.png"), url}}, "promotionLoader");
    // The server has counted the request but holds its answer for 300 ms, so the downloader is
    // destroyed in the middle of a transfer.
    runUntil([&] { return server.requestCount(promo::kPanelPicturePath) == 1; });
    // This unit fails without the network, and its error is still waiting for a step when the
    // downloader goes. Both kinds of unfinished work are thus pending at the reset.
    downloader->createDownloadFileTasks({{"not a link", dir.file("newImage.png"), "x"}}, "thumbLoader");
    downloader.reset();
    EXPECT_FALSE(engine::Stage::instance().needsRealTime());
    // The condition is never true, so this runs for its full time, longer than the server's delay,
    // and gives a late answer the chance to show up.
    runUntil([] { return false; }, 0.5);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_TRUE(filesInFolder().empty());
}

TEST(PictureCheck, OnlyWholePngPicturesOfBoundedSizePass) {
    TempDir dir;
    std::string png = promo::exitPicturePng();
    // One row of 5000 pixels at four bytes each, 20,000 bytes in all: a proper PNG that only its
    // width should rule out.
    std::string huge = promo::encodePng(5000, 1, std::string(5000 * 4, '\x7f'));
    struct Case {
        const char* what;
        std::string bytes;
        bool passes;
    };
    // The first 33 bytes of a PNG are its 8-byte signature and the 25-byte IHDR chunk, so cutting
    // there leaves a valid header with no picture data.
    const Case cases[] = {
        {"a whole PNG", png, true},
        {"cut half way", png.substr(0, png.size() / 2), false},
        {"only the header", png.substr(0, 33), false},
        {"text", "<html>not found</html>", false},
        {"empty", "", false},
        {"wider than the bound", huge, false},
        {"a chunk after the header that claims more than the file", png.substr(0, 33) + endlessTail(), false},
    };
    for (const Case& c : cases) {
        dir.write("picture.png", c.bytes);
        EXPECT_EQ(engine::net::decodesAsPng(dir.file("picture.png")), c.passes) << c.what;
    }
    // A missing file gives false, just as a damaged one does.
    EXPECT_FALSE(engine::net::decodesAsPng(dir.file("absent.png")));
}
