// How the reader treats server input that other JSON readers agree on: the byte order mark as
// a character, text that is not UTF-8, numbers past a double's range, and repeated keys.

#include "api/core/OrvaneCoding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace orvane {

namespace {
struct KeyPair {
    QString id;
    QString name;
};
} // namespace
ORVANE_CODING(KeyPair, field("id", &KeyPair::id), field("name", &KeyPair::name))

namespace {

const QString kBom(QChar(0xFEFF));

QString describeFailure(const QByteArray& json, const std::function<void(const QByteArray&)>& decode) {
    try {
        decode(json);
    } catch (const DecodingError& error) {
        return error.description();
    }
    return QStringLiteral("(decoded)");
}

TEST(JsonReader, ByteOrderMarkIsAnOrdinaryCharacter) {
    struct Case {
        QByteArray json;
        QString text;
    };
    const QList<Case> cases{
        {R"("c\ufeffd")", "c" + kBom + "d"},
        {R"("\ufeffa")", kBom + "a"},
        {R"("\uFEFF\ufeff")", kBom + kBom},
        {"\"\xEF\xBB\xBF"
         "a\"",
         kBom + "a"},
        {"\"\xEF\xBB\xBF\xEF\xBB\xBF\"", kBom + kBom},
        {"\"a\xEF\xBB\xBF\"", "a" + kBom},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OrvaneCoding::decode<QString>(c.json), c.text) << c.json.constData();
        EXPECT_EQ(OrvaneCoding::parse(c.json).toString(), c.text) << c.json.constData();
    }
    // As a key it is part of the name: it neither matches the plain field nor disappears.
    const auto map = OrvaneCoding::decode<QMap<QString, QString>>(R"({"\ufeffa":"1","a":"2"})");
    EXPECT_EQ(map, (QMap<QString, QString>{{kBom + "a", "1"}, {"a", "2"}}));
    EXPECT_EQ(OrvaneCoding::decode<KeyPair>(R"({"\ufeffid":"x","id":"y","name":"n"})").id, "y");
    EXPECT_THROW(OrvaneCoding::decode<KeyPair>(R"({"\ufeffid":"x","name":"n"})"), DecodingError);
}

TEST(JsonReader, TextMustBeUtf8) {
    struct Case {
        QByteArray json;
        qsizetype badByte; // -1: accepted
    };
    const QList<Case> cases{
        {"\"\xFF\"", 1},
        {"\"\x80\"", 1},             // a continuation byte alone
        {"\"ab\xC0\xAF\"", 3},       // overlong "/"
        {"\"\xE0\x80\xAF\"", 1},     // overlong, three bytes
        {"\"\xED\xA0\x80\"", 1},     // a surrogate
        {"\"\xF4\x90\x80\x80\"", 1}, // past U+10FFFF
        {"\"\xF5\x80\x80\x80\"", 1},
        {"\"\xE2\x82\"", 1},  // cut short by the closing quote
        {"\"\xE2\x82", 1},    // cut short by the end
        {"{\"k\xFE\":1}", 3}, // in a key
        {"[\"ok\",\"\xC3\"]", 7},
        {"\"\xC2\x80\xDF\xBF\"", -1}, // the edges of each length
        {"\"\xE0\xA0\x80\xEF\xBF\xBF\"", -1},
        {"\"\xED\x9F\xBF\xEE\x80\x80\"", -1}, // just around the surrogates
        {"\"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\"", -1},
    };
    for (const auto& c : cases) {
        const QString failure = describeFailure(c.json, [](const QByteArray& json) { JsonDom::parse(json); });
        if (c.badByte < 0)
            EXPECT_EQ(failure, "(decoded)") << c.json.toHex().constData();
        else
            EXPECT_EQ(
                failure,
                QStringLiteral("The given data was not valid JSON: invalid UTF-8 at byte %1.").arg(c.badByte))
                << c.json.toHex().constData();
    }
    EXPECT_EQ(OrvaneCoding::decode<QString>("\"\xF0\x9F\x98\x80\xC3\xA9\""), QString::fromUtf8("😀é"));
    // A bad byte in a member the record does not read still refuses the whole answer.
    EXPECT_THROW(OrvaneCoding::decode<KeyPair>("{\"id\":\"a\",\"name\":\"b\",\"other\":\"\xFF\"}"),
                 DecodingError);
}

// Plain text is skimmed many bytes at a time: whatever ends or breaks a run is found wherever
// it falls in a long string, and only there.
TEST(JsonReader, EveryByteOfALongStringIsLookedAt) {
    for (qsizetype at = 0; at < 40; ++at) {
        const QByteArray before(at, 'a');
        const QByteArray after(40 - at, 'b');
        const auto string = [&](const QByteArray& middle) { return "\"" + before + middle + after + "\""; };
        EXPECT_EQ(OrvaneCoding::decode<QString>("\"" + before + "\""), QString::fromLatin1(before));
        EXPECT_EQ(OrvaneCoding::decode<QString>(string("\\\"")), QString::fromLatin1(before + '"' + after));
        EXPECT_EQ(OrvaneCoding::decode<QString>(string("\xC3\xA9")),
                  QString::fromLatin1(before) + QChar(0xE9) + QString::fromLatin1(after));
        EXPECT_EQ(OrvaneCoding::decode<QString>(string("~\x7F")),
                  QString::fromLatin1(before + "~\x7F" + after));
        EXPECT_EQ(describeFailure(string("\xFF"), [](const QByteArray& json) { JsonDom::parse(json); }),
                  QStringLiteral("The given data was not valid JSON: invalid UTF-8 at byte %1.").arg(at + 1));
        for (const char* control : {"\x01", "\x1F", "\t", "\n"})
            EXPECT_THROW(JsonDom::parse(string(control)), DecodingError) << at << " " << int(*control);
        EXPECT_THROW(JsonDom::parse("\"" + before), DecodingError) << at; // never closed
    }
}

TEST(JsonReader, NumbersPastADoubleAreRefused) {
    const QByteArray twoE308 = "2" + QByteArray(308, '0');
    const QByteArray oneE308 = "1" + QByteArray(308, '0');
    const QByteArray nines308(308, '9');
    struct Case {
        QByteArray json;
        std::optional<double> value; // none: refused
    };
    const QList<Case> cases{
        {"1e400", std::nullopt},
        {"-1e400", std::nullopt},
        {"1.8e308", std::nullopt},
        {"0.0000018e314", std::nullopt},
        {"1e99999999999999999999999", std::nullopt},
        {twoE308, std::nullopt},
        {twoE308 + ".5", std::nullopt},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"-1.7976931348623157e308", std::numeric_limits<double>::lowest()},
        {oneE308, 1e308},
        {nines308, 1e308},
        {"179769313486231570000e288", std::numeric_limits<double>::max()},
        {"1e-400", 0.0}, // too small rounds to zero
        {"-1e-400", -0.0},
        {"12345e-99999999999999999999", 0.0},
        {"5e-324", std::numeric_limits<double>::denorm_min()},
        {"0e99999", 0.0},
        {"0.000e400", 0.0},
    };
    for (const auto& c : cases) {
        if (c.value) {
            const double read = OrvaneCoding::decode<double>(c.json);
            EXPECT_EQ(read, *c.value) << c.json.left(40).constData();
            EXPECT_EQ(std::signbit(read), std::signbit(*c.value)) << c.json.left(40).constData();
        } else {
            const QString failure =
                describeFailure(c.json, [](const QByteArray& json) { OrvaneCoding::decode<double>(json); });
            EXPECT_TRUE(failure.startsWith("Parsed JSON number <" + QString::fromLatin1(c.json.left(12))))
                << c.json.left(40).constData() << ": " << failure.toStdString();
            EXPECT_TRUE(failure.endsWith("> does not fit in Double.")) << c.json.left(40).constData();
        }
    }
    // Anywhere in the document, read or not.
    EXPECT_THROW(OrvaneCoding::decode<KeyPair>(R"({"id":"a","name":"b","size":[1e400]})"), DecodingError);
    EXPECT_THROW(OrvaneCoding::parse(R"({"a":-2E+309})"), DecodingError);
}

TEST(JsonReader, TheLastCopyOfARepeatedKeyWins) {
    // The record reader looks members up from where the previous field was found, so the
    // order of the members relative to the fields matters to it.
    struct Case {
        QByteArray json;
        QString id;
        QString name;
    };
    const QList<Case> cases{
        {R"({"id":"x","name":"1","name":"2"})", "x", "2"},
        {R"({"name":"1","id":"x","name":"2"})", "x", "2"},
        {R"({"name":"1","name":"2","id":"x"})", "x", "2"},
        {R"({"id":"x","id":"y","name":"1","id":"z"})", "z", "1"},
        {R"({"n\u0061me":"1","id":"x","name":"2"})", "x", "2"},
        {R"({"name":"1","id":"x","n\u0061me":"2"})", "x", "2"},
        {R"({"name":"1","name":"2","name":"3","id":"x"})", "x", "3"},
    };
    for (const auto& c : cases) {
        const KeyPair pair = OrvaneCoding::decode<KeyPair>(c.json);
        EXPECT_EQ(pair.id, c.id) << c.json.constData();
        EXPECT_EQ(pair.name, c.name) << c.json.constData();
        const auto dom = JsonDom::parse(c.json);
        const JsonRef object(dom.get(), 0);
        EXPECT_EQ(object.member(QLatin1StringView("name"))->toString(), c.name) << c.json.constData();
        EXPECT_EQ(object.size(), 2) << c.json.constData();
        EXPECT_EQ(object.toQJsonValue().toObject().value("name").toString(), c.name) << c.json.constData();
    }

    // Maps see one member per key: an earlier bad copy no longer fails a strict map.
    EXPECT_EQ((OrvaneCoding::decode<QMap<QString, qint64>>(R"({"k":"bad","j":1,"k":2})")),
              (QMap<QString, qint64>{{"j", 1}, {"k", 2}}));
    EXPECT_EQ(OrvaneCoding::decode<JSONValue>(R"({"k":{"a":1},"k":[true]})"),
              JSONValue::makeObject({{"k", JSONValue::array({true})}}));
    // Repeats inside nested objects are told apart from keys of the outer object.
    const auto nested = OrvaneCoding::decode<QMap<QString, QMap<QString, qint64>>>(
        R"({"a":{"a":1,"b":2,"a":3},"b":{"a":4},"a":{"b":5,"b":6}})");
    EXPECT_EQ(nested, (QMap<QString, QMap<QString, qint64>>{{"a", {{"b", 6}}}, {"b", {{"a", 4}}}}));

    // A large object (a map keyed by identifiers) follows the same rule.
    QByteArray large = "{";
    for (int i = 0; i < 100; ++i)
        large += "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ",";
    large += R"("k7":-7,"k\u0039":-9,"k7":-77})";
    const auto map = OrvaneCoding::decode<QMap<QString, qint64>>(large);
    EXPECT_EQ(map.size(), 100);
    EXPECT_EQ(map.value("k7"), -77);
    EXPECT_EQ(map.value("k9"), -9);
    EXPECT_EQ(map.value("k8"), 8);
    const auto dom = JsonDom::parse(large);
    EXPECT_EQ(JsonRef(dom.get(), 0).size(), 100);
    EXPECT_EQ(JsonRef(dom.get(), 0).member(QLatin1StringView("k7"))->toDouble(), -77);
}

} // namespace

} // namespace orvane
