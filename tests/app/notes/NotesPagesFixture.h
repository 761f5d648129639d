#pragma once

// The notes pages and the pipeline board over the signed-in demo workspace, with the note and
// deal calls they make held, counted or made to fail by name.

#include "tests/app/work/WorkViewsFixture.h"

namespace orvane::test {

class NotesPagesBackend : public WorkViewsBackend {
public:
    using WorkViewsBackend::WorkViewsBackend;

    QCoro::Task<Note> getNote(QString id, CancellationToken cancel) override {
        co_await enter(QStringLiteral("getNote"));
        Note note = co_await DemoBackend::getNote(id, cancel);
        co_return note;
    }
    QCoro::Task<Note> createNote(CreateNoteInput input, CancellationToken cancel) override {
        createInputs.append(input);
        co_await enter(QStringLiteral("createNote"));
        Note note = co_await DemoBackend::createNote(input, cancel);
        co_return note;
    }
    QCoro::Task<Note> updateNote(QString id, UpdateNoteInput input, CancellationToken cancel) override {
        updateInputs.append(input);
        co_await enter(QStringLiteral("updateNote"));
        Note note = co_await DemoBackend::updateNote(id, input, cancel);
        co_return note;
    }
    // Each deal's moves pass their own gate, "moveDeal:<id>".
    QCoro::Task<Deal> moveDeal(QString id, MoveDealInput input, CancellationToken cancel) override {
        co_await enter(QStringLiteral("moveDeal:") + id);
        Deal deal = co_await DemoBackend::moveDeal(id, input, cancel);
        co_return deal;
    }

    QList<CreateNoteInput> createInputs;
    QList<UpdateNoteInput> updateInputs;
};

class NotesPagesTest : public WorkViewsFixture {
protected:
    void SetUp() override {
        backend = notesBackend;
        WorkViewsFixture::SetUp();
        signIn();
    }

    std::shared_ptr<NotesPagesBackend> notesBackend =
        std::make_shared<NotesPagesBackend>([this] { return clock; });
};

} // namespace orvane::test
