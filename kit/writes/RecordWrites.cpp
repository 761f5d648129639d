#include "kit/writes/RecordWrites.h"

#include "kit/errors/PresentableError.h"

#include <qcoro/qcorofuture.h>
#include <QPromise>

#include <utility>

namespace orvane {

namespace {

const QString droppedWriteTitle = QStringLiteral("Change not sent");

} // namespace

std::exception_ptr droppedWriteFailure(const QString& what, bool signedOut) {
    const QString why =
        signedOut ? QStringLiteral("you signed out") : QStringLiteral("you switched workspaces");
    return std::make_exception_ptr(PresentableError(
        droppedWriteTitle,
        QStringLiteral("Your change to %1 was not saved: %2 before it was sent.").arg(what, why),
        std::nullopt, false, std::nullopt));
}

bool isDroppedWriteFailure(const std::exception_ptr& failure) {
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const PresentableError& error) {
        return error.title() == droppedWriteTitle;
    } catch (...) {
    }
    return false;
}

RecordWrites::RecordWrites(QObject* parent)
    : QObject(parent)
    , m_bound(false) {}

RecordWrites::RecordWrites(std::function<std::optional<WorkspaceScope>()> scope,
                           std::function<quint64()> turn, QObject* parent)
    : QObject(parent)
    , m_scope(std::move(scope))
    , m_turn(std::move(turn))
    , m_bound(true) {}

std::optional<WorkspaceScope> RecordWrites::currentScope() const {
    return m_scope ? m_scope() : std::nullopt;
}

RecordWrites::Asked RecordWrites::asked() const {
    // The scope first: the owner's count moves as it notices the scope it is asked for has.
    std::optional<WorkspaceScope> scope = currentScope();
    return Asked(std::move(scope), m_turn ? m_turn() : 0);
}

bool RecordWrites::isCurrent(const Asked& asked) const {
    return !m_bound || asked == this->asked();
}

void RecordWrites::scopeMoved() {
    const QList<std::weak_ptr<QPromise<void>>> waking = std::exchange(m_waking, {});
    for (const std::weak_ptr<QPromise<void>>& weak : waking) {
        if (const std::shared_ptr<QPromise<void>> wake = weak.lock())
            wake->finish();
    }
}

bool RecordWrites::isShown(const QStringList& shown, const QString& record) {
    for (const QString& name : shown) {
        if (!record.startsWith(name))
            continue;
        const QStringView rest = QStringView(record).mid(name.size());
        if (rest.isEmpty() || rest.startsWith(u'/'))
            return true;
        // A kind takes in the creations of its list.
        if (rest == u"s" && !name.contains(u'/'))
            return true;
    }
    return false;
}

bool RecordWrites::writtenSince(const QStringList& shown, quint64 at) const {
    for (auto it = m_answered.cbegin(); it != m_answered.cend(); ++it) {
        if (it.value() > at && isShown(shown, it.key()))
            return true;
    }
    return false;
}

RecordWrites::Turn::Turn(QPointer<RecordWrites> road, QString record, Asked asked)
    : m_road(std::move(road))
    , m_record(std::move(record))
    , m_asked(std::move(asked)) {}

void RecordWrites::Turn::answered() {
    if (m_answered)
        return;
    m_answered = true;
    if (m_road)
        m_road->m_answered.insert(m_record, ++m_road->m_clock);
}

RecordWrites::Turn::~Turn() {
    answered();
    if (m_promise)
        std::static_pointer_cast<QPromise<void>>(m_promise)->finish();
    if (m_road)
        m_road->ended(m_record);
}

bool RecordWrites::Turn::hasLaterWrites() const {
    return m_road && m_road->m_lines.value(m_record).writes > 1;
}

void RecordWrites::Turn::show(std::function<void()> apply) {
    if (!m_road)
        return;
    const auto line = m_road->m_lines.find(m_record);
    if (line != m_road->m_lines.end() && line->writes > 1) {
        line->newest = std::move(apply);
        return;
    }
    if (line != m_road->m_lines.end())
        line->newest = nullptr;
    apply();
}

void RecordWrites::Turn::showRemoved(std::function<void()> apply) {
    if (m_road) {
        if (const auto line = m_road->m_lines.find(m_record); line != m_road->m_lines.end())
            line->newest = nullptr;
    }
    apply();
}

void RecordWrites::ended(const QString& record) {
    const auto line = m_lines.find(record);
    if (line == m_lines.end())
        return;
    if (--line->writes > 0)
        return;
    // The newest write left nothing to show: the newest answer before it is what the service holds.
    std::function<void()> newest = std::move(line->newest);
    m_lines.erase(line);
    if (newest)
        newest();
}

QCoro::Task<std::shared_ptr<RecordWrites::Turn>> RecordWrites::turn(QString record, QString what) {
    QPointer<RecordWrites> self(this);
    const Asked madeIn = asked();
    const bool bound = m_bound; // read before waiting: the road may be gone by the turn
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    Line& line = m_lines[record];
    const QFuture<void> previous = line.last;
    line.last = promise->future();
    ++line.writes;
    auto turn = std::make_shared<Turn>(self, record, madeIn);
    turn->m_promise = promise;
    if (m_workspaceName && madeIn.scope() && !madeIn.scope()->workspaceId.isEmpty())
        turn->m_place = m_workspaceName(madeIn.scope()->workspaceId);
    // Woken early when the scope moves: a write whose workspace or session ended is told at once
    // rather than after the write ahead of it, which may wait long for its answer.
    while (self && !previous.isFinished() && !(bound && madeIn.scope() && !isCurrent(madeIn))) {
        auto wake = std::make_shared<QPromise<void>>();
        wake->start();
        m_waking.removeIf([](const std::weak_ptr<QPromise<void>>& woken) { return woken.expired(); });
        m_waking.append(wake);
        co_await QtFuture::whenAny(previous, wake->future());
    }
    // The road goes with the store it serves, at sign-out: its writes are not sent.
    if (!self)
        std::rethrow_exception(droppedWriteFailure(what, true));
    const std::optional<WorkspaceScope> now = self->currentScope();
    // A write made with no workspace chosen (a store used on its own) belongs to none.
    if (bound && madeIn.scope() && !self->isCurrent(madeIn)) {
        const std::exception_ptr dropped = droppedWriteFailure(what, !now);
        Q_EMIT self->writeDropped(PresentableError::from(dropped).message());
        std::rethrow_exception(dropped);
    }
    co_return turn;
}

bool readBackTurnEnded() {
    const std::optional<RoadTurn> turn = WorkspacePin::standing();
    return turn && !turn->isCurrent();
}

std::exception_ptr RecordWrites::followUpDropped(const Asked& asked, const QString& what) {
    const std::optional<WorkspaceScope> now = currentScope();
    if (!asked.m_scope || isCurrent(asked))
        return nullptr;
    const std::exception_ptr dropped = droppedWriteFailure(what, !now);
    Q_EMIT writeDropped(PresentableError::from(dropped).message());
    return dropped;
}

bool RecordWrites::reachesCurrentStores(const Turn& turn) {
    const RecordWrites* road = turn.m_road;
    if (!road || !road->m_bound || !turn.scope() || road->isCurrent(turn.asked()))
        return true;
    // A later turn of the same person in the same workspace (a switch away and back) may show
    // that very record, read before the service acted.
    return road->currentScope() == turn.scope();
}

bool RecordWrites::toldAfterItsTurn(Turn& turn, const QString& what, const std::exception_ptr& failure) {
    RecordWrites* road = turn.m_road;
    // As for a write dropped before it went: a write made with no workspace chosen belongs to none.
    if (!road || !road->m_bound || !turn.scope() || road->isCurrent(turn.asked()))
        return false;
    // Dropped before it went out: told so already.
    if (isDroppedWriteFailure(failure))
        return true;
    // Told only to the person whose change it was: someone else signed in since hears nothing of it.
    if (const std::optional<WorkspaceScope> now = road->currentScope();
        now && now->accountId != turn.scope()->accountId)
        return true;
    const QString in = turn.m_place.isEmpty() ? QString() : QStringLiteral(" in ") + turn.m_place;
    if (!failure) {
        Q_EMIT road->answeredAfterItsTurn(LateOutcome::landed, QStringLiteral("Change saved"),
                                          QStringLiteral("Your change to %1 was saved%2.").arg(what, in));
    } else if (mayHaveLanded(failure)) {
        Q_EMIT road->answeredAfterItsTurn(
            LateOutcome::unconfirmed, QStringLiteral("Change not confirmed"),
            QStringLiteral("Your change to %1 may not have been saved%2: the connection was lost before "
                           "Orvane answered.")
                .arg(what, in));
    } else {
        QString reason = PresentableError::from(failure).message().trimmed();
        if (!reason.isEmpty() && !reason.endsWith(u'.') && !reason.endsWith(u'!') && !reason.endsWith(u'?'))
            reason += u'.';
        Q_EMIT road->answeredAfterItsTurn(
            LateOutcome::failed, QStringLiteral("Change not saved"),
            reason.isEmpty() ? QStringLiteral("Your change to %1 was not saved%2.").arg(what, in)
                             : QStringLiteral("Your change to %1 was not saved%2: %3").arg(what, in, reason));
    }
    return true;
}

bool RecordWrites::mayHaveLanded(const std::exception_ptr& failure) {
    return isUnconfirmedWriteFailure(failure) || isLostInTransitFailure(failure);
}

void RecordWrites::showIn(Turn& turn, std::function<void()> shown, Display display) {
    switch (display) {
    case Display::asNewest:
        turn.show(std::move(shown));
        return;
    case Display::atOnce:
        shown();
        return;
    case Display::removed:
        turn.showRemoved(std::move(shown));
        return;
    }
}

void RecordWrites::told(Turn& turn, const QString& record, QPointer<QObject> sender, std::any answer,
                        std::function<void()> shown, Display display, bool toStores) {
    // The road may be gone by the answer (signed out): then there is no one to tell. A sender
    // gone meanwhile is named as none, so that every store still showing the record is told.
    QPointer<RecordWrites> self = turn.m_road;
    showIn(
        turn,
        [self, record, sender, answer = std::move(answer), shown = std::move(shown), toStores] {
            if (shown)
                shown();
            if (self && toStores)
                Q_EMIT self->recordWritten(record, sender.data(), answer);
        },
        display);
}

const WriteEndpoint& RecordWrites::declaredBy(const RoadWrite& sent) {
    static const WriteEndpoint undeclared{
        lastWriteKind, u"", {}, WriteRepeat::sendOnce, WriteLanding::answer};
    return sent.kind ? declaredWrite(*sent.kind) : undeclared;
}

QCoro::Task<void> RecordWrites::remove(RecordRemoval removal) {
    std::shared_ptr<Turn> held = co_await turn(removal.record, removal.what);
    const auto sends = std::make_shared<RoadWrite>(RoadWrite{std::nullopt, removal.madeAt.file_name()});
    const Attempt<void> sent = co_await attempt(answeredBy(held, pinned(held, sends, removal.send)));
    const WriteEndpoint& declared = declaredBy(*sends);
    std::exception_ptr failure = sent.failure;
    bool landed = !failure;
    const bool lost = failure && isLostInTransitFailure(failure);
    // A "not found" may be the answer of a second copy whose first removed the record: read
    // again, as after a lost answer.
    if (lost || (mayAnswerACopy(declared, failure) && removal.held)) {
        // Gone when read again: the removal landed.
        const Attempt<bool> still = co_await attempt(pinned(held, sends, removal.held));
        landed = isNotFoundFailure(still.failure) || (still.answer && !*still.answer);
        if (!landed && !still.answer && lost)
            failure = unconfirmedWriteFailure();
    }
    held->answered();
    const bool toStores = reachesCurrentStores(*held);
    const std::function<void()> shown = landed ? removal.show : nullptr;
    // Read back or not, a removal whose answer was lost may have changed what the stores show.
    if (landed || lost)
        told(*held, removal.record, removal.from, {}, shown, landed ? Display::removed : Display::asNewest,
             toStores);
    toldAfterItsTurn(*held, removal.what, landed ? nullptr : failure);
    if (!landed)
        std::rethrow_exception(failure);
}

} // namespace orvane
