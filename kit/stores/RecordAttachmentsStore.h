#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>

#include "api/issues/RecordAttachmentRecords.h"
#include "kit/app/ServiceAPI.h"

namespace orvane {

class WorkspaceStore;

// Placeholder until the store lands: the attachments of one record.
class RecordAttachmentsStore : public QObject {
    Q_OBJECT
public:
    RecordAttachmentsStore(AttachmentTarget target, ServiceAPI api, WorkspaceStore* workspace,
                           QObject* parent = nullptr)
        : QObject(parent)
        , m_target(std::move(target))
        , m_api(std::move(api))
        , m_workspace(workspace) {}

    const AttachmentTarget& target() const { return m_target; }

private:
    AttachmentTarget m_target;
    ServiceAPI m_api;
    QPointer<WorkspaceStore> m_workspace;
};

} // namespace orvane
