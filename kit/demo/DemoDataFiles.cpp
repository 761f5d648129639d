#include "kit/demo/DemoData.h"

#include <QTimeZone>

namespace orvane::DemoData {

QString contentType(const QString&) {
    return QStringLiteral("application/octet-stream");
}

QByteArray pdf(const QStringList&) {
    return {};
}

QByteArray layoutPNG() {
    return {};
}

const QByteArray& cabinetScheduleCSV() {
    static const QByteArray value;
    return value;
}

const QByteArray& kitchenBudgetCSV() {
    static const QByteArray value;
    return value;
}

const QByteArray& kitchenScopePDF() {
    static const QByteArray value;
    return value;
}

const QByteArray& fallPlanPDF() {
    static const QByteArray value;
    return value;
}

const QByteArray& kitchenLayoutPNG() {
    static const QByteArray value;
    return value;
}

const QList<IssueAttachment>& attachments() {
    static const QList<IssueAttachment> value;
    return value;
}

const QList<RecordAttachment>& recordAttachments() {
    static const QList<RecordAttachment> value;
    return value;
}

const QMap<QString, QByteArray>& uploads() {
    static const QMap<QString, QByteArray> value;
    return value;
}

const QMap<QString, QByteArray>& recordUploads() {
    static const QMap<QString, QByteArray> value;
    return value;
}

} // namespace orvane::DemoData
