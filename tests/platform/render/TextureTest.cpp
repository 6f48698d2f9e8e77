// Textures and the Draw2D list the UI fills each frame.
#include "platform/core/Log.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

namespace pf {
namespace {

TEST(Texture, CreateChecksThePixelCount) {
    struct Case {
        int w, h;
        size_t bytes;
        bool ok;
    };
    // RGBA takes four bytes a pixel, so 2 x 2 needs 16 and 15 is refused. 0 x 2 with 0 bytes fits
    // that product and is still refused, so the sides are checked too.
    const Case cases[] = {{2, 2, 16, true}, {2, 2, 15, false}, {0, 2, 0, false}, {-1, 4, 16, false}, {3, 1, 12, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " with " + std::to_string(c.bytes));
        LogCapture log;
        const auto t = Texture::Create(c.w, c.h, std::vector<uint8_t>(c.bytes, 7));
        EXPECT_EQ(bool(t), c.ok);
        EXPECT_EQ(log.Contains("bytes of RGBA"), !c.ok);
    }
}

TEST(Texture, UpdateBumpsTheVersionAndAWrongSizeKeepsThePixels) {
    auto t = Texture::Create(1, 2, std::vector<uint8_t>(8, 1));
    ASSERT_TRUE(t);
    const uint64_t v = t->Version();
    t->Update(std::vector<uint8_t>(8, 9));
    EXPECT_GT(t->Version(), v);
    EXPECT_EQ(t->Pixels()[0], 9);

    LogCapture log;
    const uint64_t v2 = t->Version();
    // Four bytes are one pixel, while a 1 x 2 texture needs eight.
    t->Update(std::vector<uint8_t>(4, 3));
    EXPECT_TRUE(log.Contains("keeps its pixels"));
    EXPECT_EQ(t->Version(), v2);
    EXPECT_EQ(t->Pixels().size(), 8u);
    EXPECT_EQ(t->Pixels()[0], 9);
    EXPECT_NE(Texture::Create(1, 1, std::vector<uint8_t>(4))->Id(), t->Id());
}

TEST(Texture, OnlyPixelsThatCanBeMadeAgainAreDropped) {
    auto plain = Texture::Create(1, 1, {1, 2, 3, 4});
    // No remake function was set, so dropping would lose the image for good; the call answers
    // false and the pixels stay.
    EXPECT_FALSE(plain->DropPixels());
    EXPECT_EQ(plain->Pixels(), (std::vector<uint8_t>{1, 2, 3, 4}));

    int made = 0;
    auto remade = Texture::Create(1, 1, {5, 6, 7, 8});
    // The lambda holds a reference to the counter, so the counter must be alive whenever the
    // texture's pixels are asked for.
    remade->SetRemake([&made] {
        ++made;
        return std::vector<uint8_t>{5, 6, 7, 8};
    });
    const uint64_t version = remade->Version();
    EXPECT_TRUE(remade->DropPixels());
    EXPECT_FALSE(remade->PixelsHeld());
    EXPECT_EQ(remade->Width(), 1);
    // Nothing is held at this point, so this call runs the remake function and keeps its result
    // for the next one.
    EXPECT_EQ(remade->Pixels(), (std::vector<uint8_t>{5, 6, 7, 8}));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(remade->Pixels()[0], 5);
    EXPECT_EQ(made, 1) << "made once, then held";
    EXPECT_EQ(remade->Version(), version) << "the same image: nothing to upload again";

    // New pixels from Update cannot be made again by the old recipe.
    remade->Update({9, 9, 9, 9});
    // Update has to forget the remake function: running it later would bring back 5, 6, 7, 8 in
    // place of the 9s.
    EXPECT_FALSE(remade->DropPixels());
    EXPECT_EQ(remade->Pixels()[0], 9);

    // A recipe that goes wrong gives a blank image of the right size, and says so.
    auto wrong = Texture::Create(1, 1, {1, 1, 1, 1});
    wrong->SetRemake([] { return std::vector<uint8_t>(3, 0); });
    wrong->DropPixels();
    // Capturing starts after the drop, so the message found below comes from Pixels(), where the
    // three bytes turn out too few for one pixel.
    LogCapture log;
    EXPECT_EQ(wrong->Pixels().size(), 4u);
    EXPECT_TRUE(log.Contains("wrong size"));
}

TEST(Draw2D, FrameIsSortedByOrderAndStableWithinAnOrder) {
    // The list is static and outlives a test, so it is emptied before and after use.
    Draw2D::Clear();
    const int orders[] = {5, 1, 5, 0, 1, 5};
    for (int i = 0; i < 6; ++i) {
        Quad2D q;
        q.min = Vec2(float(i));  // remembers the submission index
        Draw2D::Submit(orders[i], q);
    }
    const auto& f = Draw2D::Frame();
    ASSERT_EQ(f.size(), 6u);
    // Submission 3 has order 0, submissions 1 and 4 have order 1, and 0, 2 and 5 share order 5,
    // each group in the order it was submitted.
    const int expectedIndex[] = {3, 1, 4, 0, 2, 5};
    for (size_t i = 0; i < f.size(); ++i) EXPECT_EQ(int(f[i].second.min.x), expectedIndex[i]) << "position " << i;
    Draw2D::Clear();
    EXPECT_TRUE(Draw2D::Frame().empty());
}

}  // namespace
}  // namespace pf
