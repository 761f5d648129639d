#include "app/assistant/AssistantHistoryModel.h"

#include "ai/session/AssistantSession.h"

#include <QUuid>

namespace orvane {

namespace {
QString newChatID() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}
} // namespace

AssistantHistoryModel::AssistantHistoryModel(std::shared_ptr<ChatHistoryStore> store, QObject* parent)
    : QObject(parent)
    , m_currentID(newChatID())
    , m_store(std::move(store)) {}

AssistantHistoryModel::~AssistantHistoryModel() {
    *m_alive = false;
}

void AssistantHistoryModel::bind(AssistantSession* session, std::optional<QString> scope,
                                 std::optional<ChatWork> first) {
    m_session = session;
    m_scope = std::move(scope);
    Q_UNUSED(first);
}

std::optional<ChatWork> AssistantHistoryModel::saveNow() {
    m_session = nullptr;
    m_scope.reset();
    return m_work;
}

void AssistantHistoryModel::open(const std::optional<SavedChat>& chat) {
    Q_UNUSED(chat);
}

void AssistantHistoryModel::remove(const SavedChat& chat) {
    Q_UNUSED(chat);
}

QCoro::Task<void> AssistantHistoryModel::saveBeforeQuit() {
    co_return;
}

} // namespace orvane
