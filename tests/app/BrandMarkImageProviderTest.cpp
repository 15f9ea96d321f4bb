/*
 * Checks that the brand mark provider draws the same pixels as Qt's own reader, hands out a
 * texture outside the shared atlas, and resolves sizes and ids as expected. The drawing is
 * compared as an image first, then uploaded through a real window, because a texture needs a scene
 * graph.
 */
#include "BrandMarkImageProvider.h"

#include "QmlTestHarness.h"

#include <QImageReader>
#include <QQuickWindow>
#include <QSGTexture>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString markFile = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../src/resources/BrandMark.svg");

} // namespace

TEST(BrandMarkImageProvider, DrawsTheMarkAsItsFileDoesInATextureOfItsOwn)
{
    // What Qt draws for an Image of the file with a source size of 80 × 80.
    QImageReader reader(markFile);
    // Set before read(), so the vector picture is drawn at 80 × 80 instead of being scaled
    // afterwards.
    reader.setScaledSize(QSize(80, 80));
    const QImage fromFile = reader.read();
    ASSERT_FALSE(fromFile.isNull());

    BrandMarkImageProvider provider(markFile);
    QSize size;
    // The caller owns the returned factory, hence the unique_ptr.
    std::unique_ptr<QQuickTextureFactory> factory(provider.requestTexture(QStringLiteral("mark"), &size, QSize(80, 80)));
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(size, QSize(80, 80));
    EXPECT_EQ(factory->image(), fromFile);

    // Its texture is one of its own, with its alpha channel, not a place in the window's shared atlas.
    QmlTestHarness harness;
    ASSERT_NE(harness.create("import QtQuick\nItem {}\n", {}, QSize(120, 60)), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window()));
    // Declared after the harness, so the texture is released while the window still exists.
    std::unique_ptr<QSGTexture> texture;
    // Creation is retried while events are processed, as the window may not be able to make a
    // texture at once.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        texture.reset(factory->createTexture(harness.window()));
        return texture != nullptr;
    }));
    EXPECT_FALSE(texture->isAtlasTexture());
    EXPECT_TRUE(texture->hasAlphaChannel());
    EXPECT_EQ(texture->textureSize(), QSize(80, 80));
}

TEST(BrandMarkImageProvider, SizesAndAddresses)
{
    BrandMarkImageProvider provider(markFile);
    // The mark is square, so the smaller side given decides: 100 × 50 becomes 50 × 50, and 64 with
    // 0 becomes 64 × 64.
    const struct
    {
        QSize requested;
        QSize drawn;
    } cases[] = {
        {QSize(80, 80), QSize(80, 80)},
        {QSize(), QSize(128, 128)},      // the picture's own size
        {QSize(64, 0), QSize(64, 64)},   // one side given: proportions kept
        {QSize(0, 32), QSize(32, 32)},
        {QSize(100, 50), QSize(50, 50)}, // fitted inside
    };
    for (const auto &c : cases) {
        QSize size;
        std::unique_ptr<QQuickTextureFactory> factory(provider.requestTexture(QStringLiteral("mark"), &size, c.requested));
        ASSERT_NE(factory, nullptr);
        EXPECT_EQ(size, c.drawn) << c.requested.width() << "x" << c.requested.height();
        EXPECT_EQ(factory->textureSize(), c.drawn);
    }
    // An id other than "mark" gives no texture, and neither does a file that does not exist.
    EXPECT_EQ(provider.requestTexture(QStringLiteral("other"), nullptr, QSize(80, 80)), nullptr);
    EXPECT_EQ(BrandMarkImageProvider(QStringLiteral("/nonexistent/BrandMark.svg"))
                  .requestTexture(QStringLiteral("mark"), nullptr, QSize(80, 80)),
              nullptr);
    EXPECT_EQ(BrandMarkImageProvider::markUrl(markFile), QUrl(QStringLiteral("image://brand/mark")));
    EXPECT_EQ(BrandMarkImageProvider::markUrl(QString()), QUrl());
}
