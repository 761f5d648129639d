/*
 * Turns the raw header of a download answer into a file name in two steps.
 * fileNameFromContentDisposition picks one parameter and decodes it, then safeFileName cuts the
 * result down to a single path component. The order matters because percent-decoding can itself
 * produce separators: "..%2Fa.txt" shows its slash once decoded. Both steps pass an absent value
 * through as none and share no state.
 */
#include "api/issues/AttachmentContent.h"

#include "api/core/TextTrim.h"

#include <QStringDecoder>
#include <QStringList>

namespace orvane {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Strict: a "%" without two hex digits, or bytes that are not UTF-8, give none.
std::optional<QString> percentDecodeUTF8(const QString& text) {
    // Works on bytes, because one character may span several escapes: "%C3%A9" gives two bytes
    // that decode to "é" together.
    const QByteArray input = text.toUtf8();
    QByteArray bytes;
    bytes.reserve(input.size());
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (input.at(i) != '%') {
            bytes.append(input.at(i));
            continue;
        }
        // Both digits must lie inside the input: in "a%4" the "%" is at 1, and 1 + 2 >= 3 gives
        // none.
        if (i + 2 >= input.size())
            return std::nullopt;
        const int high = hexValue(input.at(i + 1));
        const int low = hexValue(input.at(i + 2));
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.append(static_cast<char>(high * 16 + low));
        i += 2;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy proxy, and the conversion to QString does the work. With auto here,
    // hasError() would be asked before a byte was read.
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

bool startsWithName(const QString& part, QLatin1StringView name) {
    return part.left(name.size()).compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QString> fileNameFromContentDisposition(const std::optional<QString>& header) {
    if (!header)
        return std::nullopt;
    std::optional<QString> result;
    const QStringList parts = header->split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& raw : parts) {
        const QString part = trimmedWhere(raw, isHorizontalSpace);
        if (startsWithName(part, QLatin1StringView("filename*="))) {
            const QString value = part.mid(10);
            // A value without the quote pair, or one that fails to decode, is passed over, so a
            // plain "filename=" on either side of it still counts.
            const qsizetype quotes = value.indexOf(QLatin1StringView("''"));
            if (quotes < 0)
                continue;
            if (auto decoded = percentDecodeUTF8(value.mid(quotes + 2)))
                return decoded;
        } else if (startsWithName(part, QLatin1StringView("filename="))) {
            QString value = part.mid(9);
            qsizetype start = 0;
            qsizetype end = value.size();
            // The bounds cannot cross: a value made of quotes alone ends as an empty name, not as
            // none.
            while (start < end && value.at(start) == QLatin1Char('"'))
                ++start;
            while (end > start && value.at(end - 1) == QLatin1Char('"'))
                --end;
            result = value.mid(start, end - start);
        }
    }
    return result;
}

std::optional<QString> safeFileName(const std::optional<QString>& suggested) {
    if (!suggested)
        return std::nullopt;
    // Both separators count: a name made for another system must not climb out either.
    QString name = *suggested;
    // lastIndexOf gives -1 for an absent separator, so the maximum is the rightmost one present:
    // "a/b\c.txt" has 1 and 3 and leaves "c.txt".
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        name = name.mid(cut + 1);
    QString clean;
    clean.reserve(name.size());
    for (QChar c : name) {
        if (c.category() != QChar::Other_Control)
            clean.append(c);
    }
    // Tested after the filtering, since removing a control character between two dots can produce
    // "..".
    if (clean.isEmpty() || clean == QLatin1StringView(".") || clean == QLatin1StringView(".."))
        return std::nullopt;
    return clean;
}

} // namespace orvane
