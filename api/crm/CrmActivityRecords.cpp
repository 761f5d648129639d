/*
 * Reads activities from JSON and writes the bodies that create or change them, without sending
 * back values the service never gave. Decoding fills an activity and marks the fields that fell
 * back to a default; ActivityInput::from copies those marks, and encoding the input skips the
 * marked keys. An update nests that input beside the expected version. The field descriptions
 * repeat the same keys by hand, so they must change together with the encoder.
 */
#include "api/crm/CrmActivityRecords.h"

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// Reads the key a second time, because the decoded member alone cannot show whether its value was
// sent or defaulted. T must match the member's type, or the two reads could disagree.
template <class T>
void noteDefault(CrmActivity& activity, JsonRef object, QLatin1StringView key, const CodingPath& path) {
    if (!decodeLossyIfPresent<T>(object, key, path))
        activity.defaultedFields.insert(QString(key));
}

} // namespace

CrmActivity JsonCodec<CrmActivity>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef object = requireObject(value, path, name);
    CrmActivity activity;
    decodeFields(activity, object, path);
    // These four keys are the ones with an explicit default in the field list. Another such field
    // needs a line here too, or its default would be written back as if it were real.
    noteDefault<QString>(activity, object, "bodyMd"_L1, path);
    noteDefault<ActivityKind>(activity, object, "kind"_L1, path);
    noteDefault<ActivityStatus>(activity, object, "status"_L1, path);
    noteDefault<QString>(activity, object, "ownerId"_L1, path);
    return activity;
}

// Leaves mentionIds empty and clearingUnset false; a caller who wants otherwise sets them
// afterwards.
ActivityInput ActivityInput::from(const CrmActivity& activity, std::optional<ActivityStatus> status,
                                  std::optional<QDateTime> dueAt) {
    ActivityInput input;
    input.title = activity.title;
    input.bodyMd = activity.bodyMd;
    input.kind = activity.kind;
    input.status = status.value_or(activity.status);
    input.dueAt = dueAt.value_or(activity.dueAt);
    input.ownerId = activity.ownerId;
    input.companyId = activity.companyId;
    input.contactId = activity.contactId;
    input.dealId = activity.dealId;
    input.omittedFields = activity.defaultedFields;
    // A status given by the caller is real even if the activity's own was defaulted. With "kind"
    // and "status" both marked, passing a status leaves only "kind" omitted. dueAt needs no such
    // step, as it is never marked.
    if (status)
        input.omittedFields.remove(u"status"_s);
    return input;
}

QJsonValue JsonCodec<ActivityInput>::encode(const ActivityInput& input) {
    QJsonObject object;
    const auto put = [&](QLatin1StringView key, QJsonValue value) {
        if (!input.omittedFields.contains(QString(key)))
            object.insert(key, std::move(value));
    };
    // Goes through put, so an omitted key stays out even when clearing. An unset dealId gives null
    // with clearingUnset and no key without it.
    const auto link = [&](QLatin1StringView key, const std::optional<QString>& value) {
        if (value)
            put(key, *value);
        else if (input.clearingUnset)
            put(key, QJsonValue(QJsonValue::Null));
    };
    put("title"_L1, input.title);
    put("bodyMd"_L1, input.bodyMd);
    put("kind"_L1, input.kind.wireValue());
    put("status"_L1, input.status.wireValue());
    put("dueAt"_L1, encodeValue(input.dueAt));
    put("ownerId"_L1, input.ownerId);
    link("companyId"_L1, input.companyId);
    link("contactId"_L1, input.contactId);
    link("dealId"_L1, input.dealId);
    put("mentionIds"_L1, encodeValue(input.mentionIds));
    return object;
}

QList<FieldDescription> JsonCodec<ActivityInput>::describedFields() {
    return {fieldOfType<QString>("title"_L1),
            fieldOfType<QString>("bodyMd"_L1),
            fieldOfType<ActivityKind>("kind"_L1),
            fieldOfType<ActivityStatus>("status"_L1),
            fieldOfType<QDateTime>("dueAt"_L1),
            fieldOfType<QString>("ownerId"_L1),
            fieldOfType<std::optional<QString>>("companyId"_L1),
            fieldOfType<std::optional<QString>>("contactId"_L1),
            fieldOfType<std::optional<QString>>("dealId"_L1),
            fieldOfType<QList<QString>>("mentionIds"_L1)};
}

QList<FieldDescription> JsonCodec<UpdateActivityBody>::describedFields() {
    QList<FieldDescription> fields = JsonCodec<ActivityInput>::describedFields();
    // Named by their path in the body; the names live as long as the descriptions.
    static const QList<QByteArray> paths = [&fields] {
        // The key is a view that owns no bytes, so the static list keeps them alive; "title"
        // becomes "input.title". It is built on the first call only and matched by index, so the
        // input's fields must keep their order.
        QList<QByteArray> all;
        for (const FieldDescription& field : fields)
            all.append("input." + QByteArray(field.key.data(), field.key.size()));
        return all;
    }();
    for (qsizetype at = 0; at < fields.size(); ++at)
        fields[at].key = QLatin1StringView(paths.at(at));
    // Appended after the loop, since paths has no entry for it and it sits beside "input", not
    // under it.
    fields.append(fieldOfType<qint64>("expectedVersion"_L1));
    return fields;
}

QJsonValue JsonCodec<CrmActivity>::encode(const CrmActivity& activity) {
    QJsonObject object;
    encodeFields(activity, object);
    return object;
}

QJsonValue JsonCodec<UpdateActivityBody>::encode(const UpdateActivityBody& body) {
    QJsonObject object;
    object.insert(QLatin1StringView("input"), encodeValue(body.input));
    object.insert(QLatin1StringView("expectedVersion"), body.expectedVersion);
    return object;
}

// A new member must be added to both ties at the same position to count in equality.
bool operator==(const CrmActivity& a, const CrmActivity& b) {
    return std::tie(a.id, a.revision, a.title, a.bodyMd, a.kind, a.status, a.dueAt, a.ownerId, a.companyId,
                    a.contactId, a.dealId, a.archivedAt, a.completedAt, a.createdAt, a.updatedAt) ==
           std::tie(b.id, b.revision, b.title, b.bodyMd, b.kind, b.status, b.dueAt, b.ownerId, b.companyId,
                    b.contactId, b.dealId, b.archivedAt, b.completedAt, b.createdAt, b.updatedAt);
}

} // namespace orvane
