// The JSON reader on arbitrary bytes. Besides not crashing it must: hand out only finite
// numbers and one member per key, find every member it lists, read back what the shared
// writer makes of its values, and agree with Qt's reader on documents both take.

#include "fuzz/FuzzCheck.h"

#include "api/core/OrvaneCoding.h"

#include <cctype>
#include <cmath>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>

namespace {

using namespace orvane;

bool isAscii(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

void walk(JsonRef value) {
    switch (value.type()) {
    case QJsonValue::String: {
        const QString text = value.toString();
        if (isAscii(text)) {
            const QByteArray latin1 = text.toLatin1();
            FUZZ_CHECK(value.stringEquals(QLatin1StringView(latin1)));
        }
        break;
    }
    case QJsonValue::Double: {
        const double number = value.toDouble();
        FUZZ_CHECK(std::isfinite(number));
        if (const auto exact = value.toExactInteger()) {
            FUZZ_CHECK(static_cast<double>(*exact) == number || std::fabs(number) >= 9007199254740992.0);
        }
        break;
    }
    case QJsonValue::Array: {
        qsizetype count = 0;
        for (JsonRef element : value) {
            walk(element);
            ++count;
        }
        FUZZ_CHECK(count == value.size());
        break;
    }
    case QJsonValue::Object: {
        QSet<QString> keys;
        qsizetype count = 0;
        value.forEachMember([&](const JsonMember& member) {
            const QString key = member.key.toString();
            FUZZ_CHECK(!keys.contains(key)); // a repeated key is seen once
            keys.insert(key);
            ++count;
            if (isAscii(key)) {
                const QByteArray latin1 = key.toLatin1();
                const std::optional<JsonRef> found = value.member(QLatin1StringView(latin1));
                FUZZ_CHECK(found.has_value());
                FUZZ_CHECK(found->type() == member.value.type());
                if (member.value.isString())
                    FUZZ_CHECK(found->toString() == member.value.toString());
                if (member.value.isDouble())
                    FUZZ_CHECK(found->toDouble() == member.value.toDouble());
                if (member.value.isArray() || member.value.isObject())
                    FUZZ_CHECK(found->size() == member.value.size());
            }
            walk(member.value);
        });
        FUZZ_CHECK(count == value.size());
        break;
    }
    default:
        break;
    }
}

// Qt's own comparison of arrays tells a whole double past 2^53 from the same integer; numbers
// are compared as doubles here.
bool sameValue(const QJsonValue& a, const QJsonValue& b) {
    return JSONValue::fromQJsonValue(a) == JSONValue::fromQJsonValue(b);
}

// What Qt's reader takes although JSON does not allow it: a byte order mark before the value,
// control characters and unknown escapes ("\s") in strings, numbers without digits on one side
// of the point ("-.5", "1."), and nesting deeper than this reader allows.
bool qtIsLenient(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return true;
    int depth = 0;
    bool inString = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (inString) {
            if (static_cast<unsigned char>(c) < 0x20)
                return true;
            if (c == '\\' && i + 1 < bytes.size()) {
                if (!QByteArrayView("\"\\/bfnrtu").contains(bytes[++i]))
                    return true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '.' &&
                   (i == 0 || !std::isdigit(static_cast<unsigned char>(bytes[i - 1])) ||
                    i + 1 == bytes.size() || !std::isdigit(static_cast<unsigned char>(bytes[i + 1])))) {
            return true;
        } else if ((c == '[' || c == '{') && ++depth > 512) {
            return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Qt keeps a lone surrogate of a "\u" escape; this reader reads it as U+FFFD.
QString withReplacementCharacters(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else {
            out += c.isSurrogate() ? QChar(QChar::ReplacementCharacter) : c;
        }
    }
    return out;
}

QJsonValue withoutLoneSurrogates(const QJsonValue& value, bool& keysChanged) {
    switch (value.type()) {
    case QJsonValue::String:
        return withReplacementCharacters(value.toString());
    case QJsonValue::Array: {
        QJsonArray out;
        for (const auto& element : value.toArray())
            out.append(withoutLoneSurrogates(element, keysChanged));
        return out;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        QJsonObject out;
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString key = withReplacementCharacters(it.key());
            keysChanged = keysChanged || key != it.key();
            out.insert(key, withoutLoneSurrogates(it.value(), keysChanged));
        }
        return out;
    }
    default:
        return value;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Not copied: a read past the end of the input meets the sanitizer's guard.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    std::shared_ptr<const JsonDom> dom;
    try {
        dom = JsonDom::parse(bytes);
    } catch (const DecodingError&) {
    }

    QJsonParseError qtError;
    const QJsonDocument qtDocument = QJsonDocument::fromJson(bytes, &qtError);
    const bool qtReads = qtError.error == QJsonParseError::NoError;

    if (!dom) {
        FUZZ_CHECK(!qtReads || qtIsLenient(bytes));
        return 0;
    }

    const JsonRef root(dom.get(), 0);
    walk(root);

    // What the shared writer makes of the values reads back as the same values.
    const QJsonValue value = root.toQJsonValue();
    const QByteArray written = OrvaneCoding::serialize(value);
    QJsonValue reread;
    try {
        reread = OrvaneCoding::parse(written);
    } catch (const DecodingError& error) {
        std::fprintf(stderr, "written form does not read back: %s\n", error.what());
        FUZZ_CHECK(false);
    }
    FUZZ_CHECK(sameValue(reread, value));

    // The float form that JSONValue holds, read in one go where Qt's reader can build it, is the
    // normalised value built member by member, and is written the same.
    const JSONValue floats = JSONValue::fromNormalQJsonValue(root.toFloatQJsonValue());
    const JSONValue normalised = JSONValue::fromQJsonValue(value);
    FUZZ_CHECK(floats == normalised);
    FUZZ_CHECK(OrvaneCoding::serialize(floats.toQJsonValue()) ==
               OrvaneCoding::serialize(normalised.toQJsonValue()));

    // Qt refuses numbers that round to zero and values other than an object or array at the
    // top; where it reads the document, it reads the same values. Qt drops a byte order mark
    // written as such at the start of a string, so such documents are left out.
    if (qtReads && !bytes.contains("\xEF\xBB\xBF")) {
        bool keysChanged = false;
        const QJsonValue qtValue = withoutLoneSurrogates(
            qtDocument.isObject() ? QJsonValue(qtDocument.object()) : QJsonValue(qtDocument.array()),
            keysChanged);
        if (!keysChanged) // distinct keys with lone surrogates may have become one
            FUZZ_CHECK(sameValue(qtValue, value));
    }
    return 0;
}
