#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>

#include "api/core/WorkspacePin.h"
#include "api/core/WriteEndpoints.h"
#include "kit/cache/CacheKey.h"
#include "kit/writes/WriteOutcome.h"

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QPromise>
#include <QString>
#include <source_location>
#include <type_traits>

namespace orvane {

// The failure of a write that was never sent because the workspace it was made in is no longer
// the current one (another was chosen, or the person signed out); `what` names the change.
std::exception_ptr droppedWriteFailure(const QString& what, bool signedOut);
bool isDroppedWriteFailure(const std::exception_ptr& failure);

// One write of a record, as a store hands it to the road.
template <class T>
struct RecordWrite {
    QString record; // which record it changes, e.g. "contact/c1": its writes go one at a time
    QString what;   // the change as the person would name it, e.g. "the contact's name"
    // Sends the write. The request it builds names the declared write it is (how it may be resent
    // and read back): the road reads that from the request, so a store never names it again.
    std::function<QCoro::Task<T>()> send;
    // After a lost answer: what the service holds. A change reads the record again (`landed`
    // tells whether it carries the write); a creation reads the list it lands in and gives the
    // record it made, or fails when it cannot tell which that is (or, with `landed`, gives what
    // `landed` judges).
    std::function<QCoro::Task<T>()> reread;
    std::function<bool(const T&)> landed;
    // Puts on the page what the service holds, once no later write of the record waits.
    std::function<void(const T&)> show;
    // The store that sent it, which shows its answer itself: what the write leaves is told to the
    // other stores that show the record (`RecordWrites::recordWritten`) under the same rule as
    // `show`. None for a write sent by no page of its own (the assistant's).
    QPointer<QObject> from;
    // Where the write was made, which the tables of who sends each kind read.
    std::source_location madeAt = std::source_location::current();
};

// A removal: `held` reads the record again after a lost answer and says whether it is still there.
struct RecordRemoval {
    QString record;
    QString what;
    std::function<QCoro::Task<void>()> send; // as a write's
    std::function<QCoro::Task<bool>()> held;
    std::function<void()> show;
    QPointer<QObject> from;                                        // as a write's
    std::source_location madeAt = std::source_location::current(); // as a write's
};

// Whether the road's turn a read-back goes in, when one stands, has ended: a store's list read
// again then would be asked in the turn current by then, another workspace's.
bool readBackTurnEnded();

// A creation's reread when the record it made cannot be told from others: `refresh` reads again
// the list it lands in (so the page shows what the service holds), and the creation stays
// unconfirmed. `refresh` holds its store weakly. Once the creation's turn has ended the list is
// not read: its page belongs to that turn.
template <class T>
std::function<QCoro::Task<T>()> listedThenUnconfirmed(std::function<QCoro::Task<void>()> refresh) {
    return [refresh]() -> QCoro::Task<T> {
        if (!readBackTurnEnded())
            co_await refresh();
        std::rethrow_exception(unconfirmedWriteFailure());
    };
}

// A write safe to repeat whose own answer is its confirmation: after a lost answer it is sent once
// more, to the same workspace, and when that answer is lost too it is unconfirmed rather than
// failed, since the service may have acted.
// `ofACopy`, when given, reads the second copy's answer: it may tell of the first copy's work as
// already done ("nothing new", "none removed"), which is not this write's outcome.
template <class T>
std::function<QCoro::Task<T>()> resentOnceAfterLoss(std::function<QCoro::Task<T>()> send,
                                                    std::function<T(T)> ofACopy = {}) {
    return [send, ofACopy]() -> QCoro::Task<T> {
        const std::optional<RoadTurn> turn = WorkspacePin::standing();
        Attempt<T> first = co_await attempt(send);
        if (!first.failure)
            co_return std::move(*first.answer);
        if (!isLostInTransitFailure(first.failure))
            std::rethrow_exception(first.failure);
        std::optional<WorkspacePin> pin;
        if (turn)
            pin.emplace(*turn);
        Attempt<T> again = co_await attempt(send);
        pin.reset();
        if (again.failure && isLostInTransitFailure(again.failure))
            std::rethrow_exception(unconfirmedWriteFailure());
        if (ofACopy && again.answer)
            co_return ofACopy(std::move(*again.answer));
        co_return answerOrThrow(again);
    };
}

// A write whose body is built from what the service holds of its record: `read` asks for it as
// the write's turn comes (every earlier write of the record has ended, a page's still on its way
// among them), and `send` sends the body built from that. A whole list so built keeps what the
// earlier writes put in it; a read asked before their answers came would send it back without.
// Both go to the workspace of the write's turn. Without `read`, the body needs nothing read and
// is built from an empty record.
template <class Held, class T>
std::function<QCoro::Task<T>()> builtInItsTurn(std::function<QCoro::Task<Held>()> read,
                                               std::function<QCoro::Task<T>(const Held&)> send) {
    if (!read)
        return [send] { return send(Held()); };
    return [read, send]() -> QCoro::Task<T> {
        const std::optional<RoadTurn> turn = WorkspacePin::standing();
        const Held held = co_await read();
        std::optional<WorkspacePin> pin;
        if (turn)
            pin.emplace(*turn);
        QCoro::Task<T> sending = send(held);
        pin.reset();
        T answer = co_await std::move(sending);
        co_return answer;
    };
}

// Every write of the signed-in person's stores goes through here, and only here. Writes of one
// record go out one at a time in the order they were made; each is addressed to the workspace it
// was made in, and dropped, with the person told which change, when that workspace is no longer
// current by its turn. Whether a write whose answer was lost landed is read back as its endpoint
// declares, and a write that may have landed says so instead of inviting a second try. Only the
// answer of the newest write of a record is shown: an older, late answer never undoes a newer
// choice, and when the newest leaves nothing, the newest answer before it is shown. Creations and
// removals are shown as each lands: a later write of their line cannot undo them.
class RecordWrites : public QObject {
    Q_OBJECT
public:
    // Bound to no scope (a store made on its own): its writes belong to no workspace.
    explicit RecordWrites(QObject* parent = nullptr);
    // Bound to a scope: `scope` tells the current one (none while there is none) and `turn` its
    // owner's count of session turns (`SessionTurns`), and the road's owner calls `scopeMoved`
    // whenever it may have moved. The account's writes are bound so to the signed-in person, whom
    // signing out (or in as someone else) ends; a scope without a workspace addresses them to none
    // of their own.
    RecordWrites(std::function<std::optional<WorkspaceScope>()> scope, std::function<quint64()> turn,
                 QObject* parent = nullptr);

    // How what became of a write is told when its answer came after its turn ended.
    enum class LateOutcome { landed, failed, unconfirmed };
    Q_ENUM(LateOutcome)

    // A store made on its own: `owner`'s road, bound to no workspace.
    static RecordWrites& of(std::nullptr_t, QObject* owner) {
        if (auto* road = owner->findChild<RecordWrites*>(QString(), Qt::FindDirectChildrenOnly))
            return *road;
        return *new RecordWrites(owner);
    }
    // The road of the workspace store's stores: one for all of them, so that two stores writing one
    // record (a list and a page) queue alike. Bound to the store's `workspaceScope()`, looked at
    // again at each `workspaceScopeChanged`. Without a workspace store, `owner`'s own.
    template <class Workspace>
    static RecordWrites& of(Workspace* workspace, QObject* owner) {
        if (!workspace)
            return of(nullptr, owner);
        if (auto* road = workspace->template findChild<RecordWrites*>(QString(), Qt::FindDirectChildrenOnly))
            return *road;
        const QPointer<Workspace> held(workspace);
        auto* road = new RecordWrites(
            [held] { return held ? held->workspaceScope() : std::optional<WorkspaceScope>(); },
            [held] { return held ? held->sessionTurn() : quint64(0); }, workspace);
        if constexpr (requires { workspace->workspaces(); }) {
            road->m_workspaceName = [held](const QString& id) {
                if (held) {
                    for (const auto& one : held->workspaces()) {
                        if (one.id == id)
                            return one.name;
                    }
                }
                return QString();
            };
        }
        connect(workspace, &Workspace::workspaceScopeChanged, road, &RecordWrites::scopeMoved);
        return *road;
    }
    template <class Workspace>
    static RecordWrites& of(const QPointer<Workspace>& workspace, QObject* owner) {
        return of(workspace.data(), owner);
    }

    // The turn a request is asked in: the workspace and person current as it is asked, and the
    // session turn of the road's owner, which moves at every switch, sign-out and sign-in (so
    // that after A, B and A again the first A's answers are not the last A's). Only the road
    // makes one; an answer, and what follows from it (a write the answer starts), belongs to
    // that turn or to none.
    class Asked {
    public:
        friend bool operator==(const Asked&, const Asked&) = default;
        const std::optional<WorkspaceScope>& scope() const { return m_scope; }

    private:
        friend class RecordWrites;
        Asked(std::optional<WorkspaceScope> scope, quint64 turn)
            : m_scope(std::move(scope))
            , m_turn(turn) {}
        std::optional<WorkspaceScope> m_scope;
        quint64 m_turn;
    };
    Asked asked() const;
    // Whether the turn `asked` names is the current one: always on a road bound to no scope.
    bool isCurrent(const Asked& asked) const;
    // Whether a write that follows from an answer asked in `asked` may start: only while that turn
    // is current. When it is not, the write (`what`) is dropped and told as a write dropped by a
    // switch or sign-out is, and its failure given; none while it may start.
    std::exception_ptr followUpDropped(const Asked& asked, const QString& what);

    // A write's place in its record's line, held while it runs.
    class Turn {
    public:
        Turn(QPointer<RecordWrites> road, QString record, Asked asked);
        ~Turn();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

        const std::optional<WorkspaceScope>& scope() const { return m_asked.scope(); }
        const Asked& asked() const { return m_asked; }
        // Whether a write of the record made after this one waits.
        bool hasLaterWrites() const;
        // Its answer is in, or none will come: reads of the record asked from now on hold what
        // the service made of it.
        void answered();
        // Shows what this write left now when no later write waits; otherwise keeps it for the
        // newest, which shows it when it leaves nothing of its own.
        void show(std::function<void()> apply);
        // Shows what a removal left now, whatever waits: the record is gone, and an older answer
        // kept for it is no longer shown after.
        void showRemoved(std::function<void()> apply);

    private:
        friend class RecordWrites;
        QPointer<RecordWrites> m_road;
        QString m_record;
        Asked m_asked;
        QString m_place; // the name of the workspace it goes to, as it was made; none for the account's
        std::shared_ptr<void> m_promise;
        bool m_answered = false; // its answer (or the word that none will come) is in
    };

    // Waits until every earlier write of `record` has ended, then checks that the workspace
    // current when it was asked for is current still; throws `droppedWriteFailure` when not. A
    // write waiting when its workspace or session ends is dropped then, not behind a stuck one.
    QCoro::Task<std::shared_ptr<Turn>> turn(QString record, QString what);
    // Wakes the writes waiting for their turn, which look again whether theirs is still current.
    void scopeMoved();
Q_SIGNALS:
    // A write was dropped for being made in a workspace no longer current; `message` names it.
    // Told here as well as to its caller, whose page may be gone with that workspace.
    void writeDropped(const QString& message);
    // A write was answered after the turn it was made in ended (another workspace was chosen, the
    // person signed out, or left its workspace and came back): what became of it, named with the
    // workspace it went to. The page that made it, which belongs to that turn, shows its answer;
    // the stores of the current turn hear of it (`recordWritten`, before this) only when that turn
    // is in the same workspace of the same person, after a switch away and back.
    void answeredAfterItsTurn(RecordWrites::LateOutcome outcome, const QString& title,
                              const QString& message);
    // A write left `record` as the service holds it now, or may have: it landed, was read back,
    // or stayed unconfirmed. `answer` holds what the service gave for it (the write's answer or
    // what was read back), empty when nothing came; `from` is the store that sent it, which shows
    // that itself. The other stores showing the record take the answer, or read the record again
    // when they cannot. Told under the same rule as `show`: only once no later write of the record
    // waits, so what they show is never older than a later write.
    void recordWritten(const QString& record, const QObject* from, const std::any& answer);

public:
    // Whether a write of `record` runs or waits.
    bool isWriting(const QString& record) const { return m_lines.contains(record); }
    // How many writes of `record` run or wait.
    int writesOf(const QString& record) const { return m_lines.value(record).writes; }

    // A plain read in the turn current as it is asked, as `read` sends it.
    template <class Request>
    QCoro::Task<Attempt<RequestValue<Request>>> readInTurn(Request request) {
        const RoadTurn turn = roadTurn(QPointer<RecordWrites>(this), asked(), nullptr);
        Attempt<RequestValue<Request>> got = co_await attempt([&turn, &request] {
            WorkspacePin pin(turn);
            return request();
        });
        co_return got;
    }

    // A read of what the service holds of the records `shown` names, never older than a write of
    // them: an answer asked before a write of them was answered, and delivered after, may not
    // hold it and is dropped and asked again. (A write still waiting for its answer shows that
    // answer when it comes, over whatever was read meanwhile.) Each name in `shown` is a record
    // ("issue/a", which takes in its parts such as "issue/a/thread") or a kind, which takes in
    // all its records and the creations of its list ("issue": "issue/a", "issues"). None when
    // writes kept being answered past a few reads: what is shown then is what they left, and each
    // told the stores that show its record. A failure comes as it came. The request goes in the
    // turn current as it is asked: to its workspace, and with a refusal answered after that turn
    // reported to no one. (Whether to show the answer is the asker's: `isCurrent`.)
    template <class Request>
    QCoro::Task<std::optional<Attempt<RequestValue<Request>>>> read(QStringList shown, Request request) {
        QPointer<RecordWrites> self(this);
        const Asked turn = asked();
        const auto inTurn = [self, turn, &request] {
            WorkspacePin pin(roadTurn(self, turn, nullptr));
            return request();
        };
        for (int asked = 0; asked < readsPerAnswer; ++asked) {
            const quint64 askedAt = self->m_clock;
            std::optional<Attempt<RequestValue<Request>>> got = co_await attempt(inTurn);
            // Gone with the session: nothing it shows is written any more.
            if (!self || got->failure || !self->writtenSince(shown, askedAt))
                co_return got;
        }
        co_return std::nullopt;
    }
    // Whether `record` is among those `shown` names, as `read` takes them.
    static bool isShown(const QStringList& shown, const QString& record);
    // Whether a write of the records `shown` names was answered since the road's clock read `at`.
    bool writtenSince(const QStringList& shown, quint64 at) const;
    quint64 clock() const { return m_clock; }

    // A change (or a creation, by its endpoint's declaration) in its record's turn: what the
    // service holds afterwards, or the failure thrown.
    template <class T>
    QCoro::Task<T> write(RecordWrite<T> write) {
        const WriteOutcome<T> outcome = co_await outcomeOf(std::move(write));
        co_return answerOrThrow(outcome);
    }

    // The same, kept: a failure beside a held record means the service holds that record rather
    // than what the write asked for (a dropped write holds nothing).
    template <class T>
    QCoro::Task<WriteOutcome<T>> outcomeOf(RecordWrite<T> write) {
        WriteOutcome<T> outcome;
        Attempt<std::shared_ptr<Turn>> waited =
            co_await attempt([&] { return turn(write.record, write.what); });
        if (!waited.answer) {
            outcome.failure = waited.failure;
            co_return outcome;
        }
        const std::shared_ptr<Turn> held = *waited.answer;
        const auto sends = std::make_shared<RoadWrite>(RoadWrite{std::nullopt, write.madeAt.file_name()});
        Attempt<T> sent = co_await attempt(answeredBy(held, pinned(held, sends, write.send)));
        // Declared by the request the send built; the read-back below goes in the same turn.
        const WriteEndpoint& declared = declaredBy(*sends);
        const bool readsBack = declared.landing == WriteLanding::record ||
                               declared.landing == WriteLanding::gone ||
                               declared.landing == WriteLanding::list;
        if (declared.landing == WriteLanding::list && !write.landed) {
            // The read-back asks the workspace the write went to, whichever is current now.
            std::function<QCoro::Task<T>()> reread;
            if (write.reread)
                reread = pinned(held, sends, write.reread);
            WriteOutcome<T> found = co_await foundAfterLoss(std::move(sent), std::move(reread));
            outcome = std::move(found);
        } else if (readsBack && write.reread && write.landed) {
            WriteOutcome<T> confirmed =
                co_await confirmedAfter(std::move(sent), pinned(held, sends, write.reread), write.landed);
            // A removal's "not found" may be a second copy's, after the first removed the record:
            // read back, it has landed when the record is gone.
            if (declared.landing == WriteLanding::gone && mayAnswerACopy(declared, confirmed.failure)) {
                Attempt<T> read = co_await attempt(pinned(held, sends, write.reread));
                if (read.answer && write.landed(*read.answer)) {
                    confirmed.held = std::move(read.answer);
                    confirmed.failure = nullptr;
                }
            }
            outcome = std::move(confirmed);
        } else {
            // A success whose answer could not be read says the write landed, not what it made:
            // one safe to send again goes once more, and the second answer tells (the network
            // stack sends again by itself only after a lost connection).
            if (declared.repeat == WriteRepeat::safe && isUnreadAnswerFailure(sent.failure)) {
                Attempt<T> again = co_await attempt(pinned(held, sends, write.send));
                sent = std::move(again);
            }
            outcome.held = std::move(sent.answer);
            outcome.failure = sent.failure;
        }
        held->answered();
        // Answered after its turn ended: the page that made it (of that turn) shows it, the stores of
        // the current turn are told only when that turn is in the same workspace of the same
        // person (they may show the record), and the person hears what became of it after them.
        const bool toStores = reachesCurrentStores(*held);
        // A creation's record is its own: an answer that made one is shown whatever waits behind
        // it, as the newer writes of its line make others.
        const Display display = declared.landing == WriteLanding::list ? Display::atOnce : Display::asNewest;
        std::function<void()> shown;
        if (outcome.held && write.show)
            shown = [show = write.show, record = *outcome.held] { show(record); };
        if (outcome.held || mayHaveLanded(outcome.failure)) {
            std::any answer;
            if constexpr (std::is_copy_constructible_v<T>) {
                if (outcome.held)
                    answer = *outcome.held;
            }
            told(*held, write.record, write.from, std::move(answer), std::move(shown), display, toStores);
        }
        toldAfterItsTurn(*held, write.what, outcome.failure);
        co_return outcome;
    }

    // A removal in its record's turn: read again as gone after a lost answer, it has landed.
    QCoro::Task<void> remove(RecordRemoval removal);

private:
    struct Line {
        QFuture<void> last;           // ends when the newest write of the record has ended
        int writes = 0;               // running and waiting
        std::function<void()> newest; // the newest answer kept while later writes waited
    };

    std::optional<WorkspaceScope> currentScope() const;
    void ended(const QString& record);
    // Whether a write that failed so may still have changed what the service holds.
    static bool mayHaveLanded(const std::exception_ptr& failure);
    // How a write's answer reaches the page: as the newest of its record (a change), at once (a
    // creation, whose record is its own), or at once with older answers of the record dropped (a
    // removal, after which none of them may be shown).
    enum class Display { asNewest, atOnce, removed };
    static void showIn(Turn& turn, std::function<void()> shown, Display display);
    // Shows `shown` (when given) and, with `toStores`, tells `recordWritten`, as `display` says.
    static void told(Turn& turn, const QString& record, QPointer<QObject> sender, std::any answer,
                     std::function<void()> shown, Display display, bool toStores);
    // Whether the stores of the current turn hear what the write `turn` holds left: always in its own
    // turn; after it, when the current turn is one of the same person in the same workspace (a
    // switch away and back), whose stores may show that record and must not keep the state before.
    static bool reachesCurrentStores(const Turn& turn);
    // When the turn `turn` was made in is no longer current, tells what became of its write
    // (`what`, which failed with `failure` or, without one, landed) by `answeredAfterItsTurn`
    // and says so. The stores of the current turn heard of it first where `reachesCurrentStores`.
    static bool toldAfterItsTurn(Turn& turn, const QString& what, const std::exception_ptr& failure);

    // Starts `send` in the turn: its request is addressed to the turn's workspace and names the
    // write `sends` the turn sends. The request takes both as it is built, before the client's
    // first suspension, so they hold while it waits for its token.
    template <class Send>
    static auto pinned(const std::shared_ptr<Turn>& turn, std::shared_ptr<RoadWrite> sends,
                       const Send& send) {
        return [turn, sends, send] {
            WorkspacePin pin(roadTurn(turn->m_road, turn->asked(), sends));
            return send();
        };
    }
    // The declaration of the write a turn sent, as its request named it. A send that built no
    // write request (it failed first) is taken as a write whose answer alone tells, never resent.
    static const WriteEndpoint& declaredBy(const RoadWrite& sent);
    // The turn a request of `asked` goes in, as the client sees it: its workspace (the account's
    // requests belong to none, and the client addresses them as it will), the write it sends (none
    // for a read), and whether `asked` is current still.
    static RoadTurn roadTurn(QPointer<RecordWrites> road, const Asked& asked,
                             std::shared_ptr<RoadWrite> write) {
        const bool addressed = asked.scope() && !asked.scope()->workspaceId.isEmpty();
        // A bound road goes with its session: its turns end with it.
        const bool bound = road && road->m_bound;
        return RoadTurn(addressed ? std::optional<QString>(asked.scope()->workspaceId) : std::nullopt,
                        std::move(write),
                        [road, asked, bound] { return road ? road->isCurrent(asked) : !bound; });
    }

    // `send`, after which the turn's write counts as answered, whatever came: what a read-back
    // asks from then on (a list read again, the page's own refresh among them) is not held for it.
    template <class Send>
    static auto answeredBy(const std::shared_ptr<Turn>& turn, Send send) {
        return [turn, send]() -> QCoro::Task<RequestValue<Send>> {
            Attempt<RequestValue<Send>> sent = co_await attempt(send);
            turn->answered();
            if constexpr (std::is_void_v<RequestValue<Send>>) {
                if (sent.failure)
                    std::rethrow_exception(sent.failure);
            } else {
                co_return answerOrThrow(sent);
            }
        };
    }

    // Whether `failure` may be the answer of a second copy of a removal, sent again by the network
    // stack after the first copy's answer was lost: its "not found" says nothing of the first
    // copy, which may have removed the record.
    static bool mayAnswerACopy(const WriteEndpoint& declared, const std::exception_ptr& failure) {
        return declared.repeat == WriteRepeat::safe && isNotFoundFailure(failure);
    }

    // A creation's outcome: after a lost answer, what the reread finds, else the failure that
    // says it may have been made.
    template <class T>
    static QCoro::Task<WriteOutcome<T>> foundAfterLoss(Attempt<T> sent,
                                                       std::function<QCoro::Task<T>()> reread) {
        WriteOutcome<T> outcome;
        outcome.held = std::move(sent.answer);
        outcome.failure = sent.failure;
        if (!sent.failure || !isLostInTransitFailure(sent.failure))
            co_return outcome;
        outcome.failure = unconfirmedWriteFailure();
        if (!reread)
            co_return outcome;
        Attempt<T> found = co_await attempt(reread);
        if (found.answer) {
            outcome.held = std::move(found.answer);
            outcome.failure = nullptr;
        }
        co_return outcome;
    }

    // Reads are fenced by the writes of what they show: the road's clock moves as the answer of
    // each write comes, and each record keeps when its last came.
    static constexpr int readsPerAnswer = 4;
    quint64 m_clock = 0;
    QHash<QString, quint64> m_answered; // record -> the clock when a write of it was last answered

    std::function<std::optional<WorkspaceScope>()> m_scope;
    std::function<quint64()> m_turn;
    std::function<QString(const QString& workspaceId)> m_workspaceName; // none: workspaces go unnamed
    bool m_bound;                                  // made for a scope: its writes belong to it
    QList<std::weak_ptr<QPromise<void>>> m_waking; // of the writes waiting for their turn
    QHash<QString, Line> m_lines;
};

// The road as one store uses it: its writes name the store as their sender, so that what they
// leave is told to the other stores showing the record and not read again by this one.
class StoreWrites {
public:
    StoreWrites(RecordWrites& road, QObject* from)
        : m_road(road)
        , m_from(from) {}

    template <class T>
    QCoro::Task<T> write(RecordWrite<T> write) {
        write.from = m_from;
        return m_road.write(std::move(write));
    }
    template <class T>
    QCoro::Task<WriteOutcome<T>> outcomeOf(RecordWrite<T> write) {
        write.from = m_from;
        return m_road.outcomeOf(std::move(write));
    }
    QCoro::Task<void> remove(RecordRemoval removal) {
        removal.from = m_from;
        return m_road.remove(std::move(removal));
    }

private:
    RecordWrites& m_road;
    QObject* m_from;
};

} // namespace orvane
