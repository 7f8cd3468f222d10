/*
 * Writes small generated textures to image files and reads them back, then gives the reader broken
 * bytes and the writer textures or paths it must refuse. Failure shows as a false return with an
 * error text, and has to leave the target, be it texture or file, as it was. Each test works in a
 * temporary folder made before it and deleted after it.
 */
#include "engine/render/TextureFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace velmora;
namespace fs = std::filesystem;

namespace {

class TextureFileTest : public ::testing::Test {
  protected:
    // The process id keeps test programs running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("velmora-texfile-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    // A file that cannot be opened gives an empty string, not an error.
    std::string bytesOf(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

// Every pixel different, so a flip, a swap of channels or a shift shows.
Texture pattern(int w, int h, bool opaque) {
    Texture t(w, h);
    // Alpha 40 + x fits a byte only up to a width of 216.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.setPixel(x, y,
                       Color::bytes(x * 9 % 256, y * 13 % 256, (x + y) * 5 % 256, opaque ? 255 : 40 + x));
    return t;
}

} // namespace

TEST_F(TextureFileTest, WrittenPixelsReadBackInTheSameRowsAndChannels) {
    for (bool opaque : {true, false}) {
        SCOPED_TRACE(opaque ? "opaque" : "with alpha");
        // Unequal, odd sides make swapped dimensions or padded rows show up.
        const Texture original = pattern(23, 11, opaque);
        std::string error;
        const std::string path = (dir / "p.png").string();
        ASSERT_TRUE(TextureFile::write(path, original, error)) << error;
        Texture back;
        const uint64_t before = back.version;
        ASSERT_TRUE(TextureFile::read(path, back, error)) << error;
        EXPECT_EQ(back.width, 23);
        EXPECT_EQ(back.height, 11);
        EXPECT_EQ(back.pixels, original.pixels);
        EXPECT_GT(back.version, before) << "users of the texture must see the new pixels";
    }
}

TEST_F(TextureFileTest, BadFilesAreRefusedWithTheReasonAndLeaveTheTextureAlone) {
    std::string png = TextureFile::encode(pattern(16, 16, true));
    ASSERT_FALSE(png.empty());
    // A header that claims an image wider than any we take.
    std::string huge = png;
    // A PNG keeps its width big-endian in bytes 16 to 19, after the 8-byte signature and the
    // header chunk's length and type. The chunk's checksum is left as it was, and the size must
    // still be the reason given.
    huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x00, huge[19] = 0x00; // width 65536
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // The first 33 bytes are the signature (8) and the whole header chunk (25), so the size is
    // readable but no pixels follow.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"not an image", "this is not a picture at all", "not an image"},
        {"cut short", png.substr(0, png.size() / 2), "damaged"},
        {"header only", png.substr(0, 33), "damaged"},
        {"too large", huge, "out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path p = dir / "bad.png";
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before read() opens the file.
        std::ofstream(p, std::ios::binary) << c.bytes;
        Texture t(2, 2, Color::bytes(1, 2, 3));
        const auto pixels = t.pixels;
        const uint64_t version = t.version;
        std::string error;
        EXPECT_FALSE(TextureFile::read(p.string(), t, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find(p.string()), std::string::npos) << "the error names the file: " << error;
        EXPECT_EQ(t.pixels, pixels);
        EXPECT_EQ(t.version, version);
    }
    std::string error;
    Texture t;
    EXPECT_FALSE(TextureFile::read((dir / "missing.png").string(), t, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

TEST_F(TextureFileTest, NothingIsWrittenForATextureWithoutPixelsOrIntoAMissingFolder) {
    std::string error;
    Texture empty;
    EXPECT_FALSE(TextureFile::write((dir / "e.png").string(), empty, error));
    EXPECT_FALSE(fs::exists(dir / "e.png"));
    Texture short_(4, 4);
    // Ten entries are too few for the 4 x 4 size the texture still claims.
    short_.pixels.resize(10);
    EXPECT_FALSE(TextureFile::write((dir / "s.png").string(), short_, error));
    EXPECT_FALSE(TextureFile::write((dir / "no" / "x.png").string(), pattern(2, 2, true), error));
    EXPECT_FALSE(error.empty());
    // A file already there stays whole when a write fails.
    ASSERT_TRUE(TextureFile::write((dir / "k.png").string(), pattern(3, 3, true), error));
    // Taken before the failing write to the same path, for a byte by byte comparison after it.
    const std::string kept = bytesOf(dir / "k.png");
    EXPECT_FALSE(TextureFile::write((dir / "k.png").string(), empty, error));
    EXPECT_EQ(bytesOf(dir / "k.png"), kept);
}
