/*
 * Builds the demo's sample files in memory, together with the attachment rows that describe them.
 * Two CSV texts, two generated PDFs and a painted PNG are each made on the first call of their
 * getter and kept in a function-local static. attachments() and recordAttachments() take byte
 * sizes from those bodies, while uploads() and recordUploads() hand out the same bytes under the
 * same file ids. A row and its bytes meet only through that id, so a new file needs an entry on
 * both sides.
 */
#include "kit/demo/DemoData.h"

#include <QBuffer>
#include <QColor>
#include <QColorSpace>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPen>

namespace orvane::DemoData {

namespace {

QString escapedPDFText(QString line) {
    // Backslashes must go first, so that "(a)" ends as "\(a\)". Run last, this step would double
    // the backslashes just added and leave the parentheses unescaped.
    line.replace(u'\\', QStringLiteral("\\\\"));
    line.replace(u'(', QStringLiteral("\\("));
    line.replace(u')', QStringLiteral("\\)"));
    return line;
}

// The row belongs to one fixed issue, and the body is read only for its size. `days` is an offset
// from the anchor, so -3 means three days before it.
IssueAttachment issueFile(const QString& id, const QString& filename, const QByteArray& body, double days) {
    IssueAttachment attachment;
    attachment.id = id;
    attachment.issueId = QStringLiteral("issue-ab-1");
    attachment.title = filename;
    attachment.kind = AttachmentKind::file;
    attachment.provider = QStringLiteral("plyven");
    attachment.providerFileId = QStringLiteral("plyven-") + id;
    attachment.filename = filename;
    attachment.contentType = contentType(filename);
    attachment.byteSize = body.size();
    attachment.createdByUserId = currentUserID;
    attachment.createdAt = date(days);
    attachment.updatedAt = attachment.createdAt;
    return attachment;
}

// Leaves the owner unset: the caller has to fill in projectId or initiativeId afterwards, as
// recordAttachments() does.
RecordAttachment recordFile(const QString& id, const QString& filename, const QByteArray& body, double days) {
    RecordAttachment attachment;
    attachment.id = id;
    attachment.title = filename;
    attachment.kind = AttachmentKind::file;
    attachment.provider = QStringLiteral("plyven");
    attachment.providerFileId = QStringLiteral("plyven-") + id;
    attachment.filename = filename;
    attachment.contentType = contentType(filename);
    attachment.byteSize = body.size();
    attachment.createdByUserId = currentUserID;
    attachment.createdAt = date(days);
    attachment.updatedAt = attachment.createdAt;
    return attachment;
}

} // namespace

// Judges by the extension alone and ignores its case; the bytes are not examined.
QString contentType(const QString& filename) {
    // Only the last path segment counts, so a dot in a folder name is not taken for an extension:
    // "v1.2/readme" gives "readme" and ends as application/octet-stream.
    const QString name = filename.section(u'/', -1);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    if (extension == QLatin1StringView("pdf"))
        return QStringLiteral("application/pdf");
    if (extension == QLatin1StringView("png"))
        return QStringLiteral("image/png");
    if (extension == QLatin1StringView("jpg") || extension == QLatin1StringView("jpeg"))
        return QStringLiteral("image/jpeg");
    if (extension == QLatin1StringView("heic"))
        return QStringLiteral("image/heic");
    if (extension == QLatin1StringView("txt") || extension == QLatin1StringView("md") ||
        extension == QLatin1StringView("csv"))
        return QStringLiteral("text/plain");
    return QStringLiteral("application/octet-stream");
}

// The first entry is the title and the rest are body lines. Nothing wraps or starts a second page,
// so callers keep lines short and few. An empty list still yields a complete one-page file with an
// empty title.
QByteArray pdf(const QStringList& lines) {
    // One Helvetica page: the title at 18 pt, the body at 11 pt with a 16 pt leading. Offsets
    // and lengths count UTF-8 bytes, so the text is built as bytes from the start.
    const QString title = lines.isEmpty() ? QString() : lines.first();
    QByteArray stream = "BT /F1 18 Tf 56 760 Td (" + escapedPDFText(title).toUtf8() + ") Tj ET\n";
    stream += "BT /F1 11 Tf 56 736 Td 16 TL\n";
    for (qsizetype i = 1; i < lines.size(); ++i)
        stream += "(" + escapedPDFText(lines[i]).toUtf8() + ") Tj T*\n";
    stream += "ET\n";

    // Order is fixed here: the entry at index i becomes object i + 1, and the references such as
    // "4 0 R" are written by hand. Inserting an object means renumbering them.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 "
        "R "
        ">> >> >>",
        "<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray file = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so it is the position of the object's first byte.
        // The header is 9 bytes long, which puts object 1 at offset 9.
        offsets.append(file.size());
        file += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = file.size();
    // One more than the objects, because the table also lists the free entry 0: five objects give
    // 6.
    const QByteArray entryCount = QByteArray::number(objects.size() + 1);
    file += "xref\n0 " + entryCount + "\n0000000000 65535 f \n";
    // Each table entry must be exactly 20 bytes, hence the ten padded digits and the space before
    // the newline. Object 1 becomes "0000000009 00000 n ".
    for (qsizetype offset : offsets)
        file += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    file += "trailer\n<< /Size " + entryCount + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) +
            "\n%%EOF\n";
    return file;
}

// Returns an empty array if the image, the painter or the encoding fails, and the attachment row
// then shows a size of 0.
QByteArray layoutPNG() {
    constexpr int width = 960;
    constexpr int height = 640;
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull())
        return {};
    image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    // The plan is laid out from the bottom-left corner; the image's rows run from the top.
    const auto rect = [](double x, double y, double w, double h) { return QRectF(x, height - y - h, w, h); };
    const QColor background = QColor::fromRgbF(0.97f, 0.96f, 0.93f);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        if (!painter.isActive())
            return {};
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(QRectF(0, 0, width, height), background);
        const QColor counter = QColor::fromRgbF(0.8f, 0.74f, 0.64f);
        painter.fillRect(rect(80, 440, 800, 90), counter);
        painter.fillRect(rect(80, 110, 90, 330), counter);
        painter.fillRect(rect(360, 230, 300, 110), QColor::fromRgbF(0.42f, 0.31f, 0.22f));
        QPen wall(QColor::fromRgbF(0.18f, 0.18f, 0.2f), 14);
        wall.setJoinStyle(Qt::MiterJoin);
        painter.setPen(wall);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect(80, 110, 800, 420));
        // Cuts the door opening, so it must follow the wall. The lower wall is centred on row 530
        // and 14 wide, covering 523 to 537; this patch covers 516 to 540.
        painter.fillRect(rect(640, 100, 160, 24), background);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

const QByteArray& cabinetScheduleCSV() {
    // Four fields a row; a value holding a comma is quoted so that it stays one field.
    static const QByteArray value = "Cabinet,Width (in),Finish,Status\n"
                                    "B30 base,30,Shaker white,Delivered\n"
                                    "B36 sink base,36,Shaker white,Delivered\n"
                                    "W3030 wall,30,Shaker white,Backordered\n"
                                    "P2484 pantry,24,Shaker white,Delivered\n"
                                    "Island,72,Walnut,\"Ordered, ships Friday\"\n";
    return value;
}

const QByteArray& kitchenBudgetCSV() {
    // The plumbing row ends in a comma to keep its empty Notes field.
    static const QByteArray value = "Line,Budget,Spent,Notes\n"
                                    "Demolition,4200,4050,Haul-away included\n"
                                    "Plumbing rough-in,6800,6100,\n"
                                    "Electrical rough-in,5400,2900,Panel upgrade pending\n"
                                    "Cabinets,18500,9250,\"Deposit paid, balance on delivery\"\n"
                                    "Counters and splashback,9600,0,Tile not chosen yet\n";
    return value;
}

const QByteArray& kitchenScopePDF() {
    static const QByteArray value = pdf({
        QStringLiteral("Alderwick Builders - Kitchen remodel"),
        QStringLiteral("Scope of work, revision 2"),
        QString(),
        QStringLiteral("1. Demolition of the existing kitchen, haul-away included."),
        QStringLiteral("2. Plumbing and electrical rough-in to the new layout."),
        QStringLiteral("3. Cabinets, quartz counters and the tile splashback."),
        QStringLiteral("4. Appliances supplied by the client; installation by Alderwick."),
        QString(),
        QStringLiteral("Exclusions: painting beyond the kitchen, flooring in the dining room."),
    });
    return value;
}

const QByteArray& fallPlanPDF() {
    static const QByteArray value = pdf({
        QStringLiteral("Alderwick Builders - Fall bookings"),
        QStringLiteral("Plan for September to November"),
        QString(),
        QStringLiteral("1. Finish the Quillhaven Street kitchen by the end of October."),
        QStringLiteral("2. Close the window trim job before the first rain."),
        QStringLiteral("3. Quote the deck rebuild and two bathroom leads this month."),
        QString(),
        QStringLiteral("Capacity: two crews, one job each, a week between jobs for punch lists."),
    });
    return value;
}

const QByteArray& kitchenLayoutPNG() {
    static const QByteArray value = layoutPNG();
    return value;
}

const QList<IssueAttachment>& attachments() {
    static const QList<IssueAttachment> value{
        issueFile(kitchenScopeFileID, QStringLiteral("Kitchen scope.pdf"), kitchenScopePDF(), -3),
        issueFile(kitchenLayoutFileID, QStringLiteral("Kitchen layout.png"), kitchenLayoutPNG(), -3),
        issueFile(cabinetScheduleFileID, QStringLiteral("Cabinet schedule.csv"), cabinetScheduleCSV(), -2),
    };
    return value;
}

const QList<RecordAttachment>& recordAttachments() {
    static const QList<RecordAttachment> value = [] {
        RecordAttachment budget =
            recordFile(kitchenBudgetFileID, QStringLiteral("Kitchen budget.csv"), kitchenBudgetCSV(), -18);
        budget.projectId = QStringLiteral("project-kitchen");

        // A link has no stored bytes, so the file fields stay unset and recordUploads() has no
        // entry for it.
        RecordAttachment link;
        link.id = tileSamplesLinkID;
        link.projectId = QStringLiteral("project-kitchen");
        link.title = QStringLiteral("Tile samples");
        link.kind = AttachmentKind::link;
        link.url = QStringLiteral("https://example.com/tile-samples");
        link.createdByUserId = currentUserID;
        link.createdAt = date(-9);
        link.updatedAt = link.createdAt;

        RecordAttachment plan =
            recordFile(fallPlanFileID, QStringLiteral("Fall bookings plan.pdf"), fallPlanPDF(), -30);
        plan.initiativeId = QStringLiteral("initiative-fall");
        return QList<RecordAttachment>{budget, link, plan};
    }();
    return value;
}

const QMap<QString, QByteArray>& recordUploads() {
    static const QMap<QString, QByteArray> value{
        {kitchenBudgetFileID, kitchenBudgetCSV()},
        {fallPlanFileID, fallPlanPDF()},
    };
    return value;
}

const QMap<QString, QByteArray>& uploads() {
    static const QMap<QString, QByteArray> value = [] {
        QMap<QString, QByteArray> files{
            {kitchenScopeFileID, kitchenScopePDF()},
            {kitchenLayoutFileID, kitchenLayoutPNG()},
            {cabinetScheduleFileID, cabinetScheduleCSV()},
        };
        // On a shared key the inserted map wins, so record file ids must differ from issue file
        // ids or an issue's bytes would be replaced.
        files.insert(recordUploads());
        return files;
    }();
    return value;
}

} // namespace orvane::DemoData
