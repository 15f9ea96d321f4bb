#include "FileKeyValueStore.h"
#include "InMemoryKeyValueStore.h"

#include "TemporaryHome.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(KeyValueStore, ReadsValuesTheWayTheDefaultsSystemDoes)
{
    InMemoryKeyValueStore store({
        {QStringLiteral("bool.true"), true},
        {QStringLiteral("bool.false"), false},
        {QStringLiteral("int.zero"), 0},
        {QStringLiteral("int.seven"), 7},
        {QStringLiteral("double.half"), 0.5},
        {QStringLiteral("double.whole"), 6.0},
        {QStringLiteral("string.yes"), QStringLiteral("YES")},
        {QStringLiteral("string.true"), QStringLiteral("  true")},
        {QStringLiteral("string.number"), QStringLiteral("-007")},
        {QStringLiteral("string.no"), QStringLiteral("no")},
        {QStringLiteral("string.zero"), QStringLiteral("000")},
        {QStringLiteral("list"), QStringList{QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("mixed"), QVariantList{QStringLiteral("a"), 1}},
    });

    struct Case { const char *key; bool asBool; std::optional<qint64> asInteger; };
    const Case cases[] = {
        {"bool.true", true, std::nullopt},   {"bool.false", false, std::nullopt},
        {"int.zero", false, 0},              {"int.seven", true, 7},
        {"double.half", true, std::nullopt}, {"double.whole", true, 6},
        {"string.yes", true, std::nullopt},  {"string.true", true, std::nullopt},
        {"string.number", true, std::nullopt}, {"string.no", false, std::nullopt},
        {"string.zero", false, std::nullopt}, {"list", false, std::nullopt},
        {"absent", false, std::nullopt},
    };
    for (const Case &c : cases) {
        const QString key = QString::fromUtf8(c.key);
        EXPECT_EQ(store.boolValue(key), c.asBool) << c.key;
        EXPECT_EQ(store.integerValue(key), c.asInteger) << c.key;
    }
    EXPECT_EQ(store.stringValue(QStringLiteral("string.no")), u"no");
    EXPECT_FALSE(store.stringValue(QStringLiteral("int.seven")));
    EXPECT_EQ(store.stringListValue(QStringLiteral("list")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_FALSE(store.stringListValue(QStringLiteral("mixed")));
}

TEST(FileKeyValueStore, KeepsTypesAcrossInstancesInAJsonFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + u"/Mirelune/defaults.json";
    {
        FileKeyValueStore store(path);
        store.set(QStringLiteral("settings.flag"), false);
        store.set(QStringLiteral("settings.count"), 6);
        store.set(QStringLiteral("settings.choice"), QStringLiteral("thirtySeconds"));
        store.set(QStringLiteral("settings.kinds"), QStringList{QStringLiteral("battery")});
        store.set(QStringLiteral("settings.gone"), 1);
        store.remove(QStringLiteral("settings.gone"));
    }
    // Written through at once, as one JSON object.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_TRUE(json.value(QStringLiteral("settings.flag")).isBool());
    EXPECT_EQ(json.value(QStringLiteral("settings.count")).toInt(), 6);
    EXPECT_FALSE(json.contains(QStringLiteral("settings.gone")));

    FileKeyValueStore reopened(path);
    EXPECT_EQ(reopened.object(QStringLiteral("settings.flag"))->typeId(), QMetaType::Bool);
    EXPECT_TRUE(reopened.contains(QStringLiteral("settings.flag")));
    EXPECT_FALSE(reopened.boolValue(QStringLiteral("settings.flag")));
    EXPECT_EQ(reopened.integerValue(QStringLiteral("settings.count")), 6);
    EXPECT_EQ(reopened.stringValue(QStringLiteral("settings.choice")), u"thirtySeconds");
    EXPECT_EQ(reopened.stringListValue(QStringLiteral("settings.kinds")), QStringList{QStringLiteral("battery")});
    EXPECT_FALSE(reopened.contains(QStringLiteral("settings.gone")));
}

TEST(FileKeyValueStore, LiveFileLivesInTheConfigurationFolder)
{
    TemporaryHome home;
    EXPECT_EQ(FileKeyValueStore::defaultFilePath(), home.path() + u"/.config/Mirelune/defaults.json");
}
