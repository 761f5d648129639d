#pragma once

#include <functional>
#include <QWidget>

#include "app/notes/NoteRows.h"

namespace orvane {

class ClampedText;
class TokenLabel;

// One note in the grid of the notes page: the linked record and the favourite control, the
// title, an excerpt, and who wrote it when. It lights up under the pointer; a click anywhere
// outside the favourite control opens the note.
class NoteCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumCardHeight = 200;

    // `favorite` is placed at the end of the record line and keeps its own clicks.
    NoteCard(NoteTableRow row, QWidget* favorite, std::function<void()> open, QWidget* parent = nullptr);

    const NoteTableRow& row() const { return row_; }
    bool isHovered() const { return hovered_; }
    QColor fillColor() const;
    QColor borderColor() const;
    ClampedText* titleText() const { return title_; }
    ClampedText* excerptText() const { return excerpt_; }
    TokenLabel* recordLabel() const { return record_; }
    TokenLabel* authorLabel() const { return author_; }
    TokenLabel* createdLabel() const { return created_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setHovered(bool hovered);

    NoteTableRow row_;
    std::function<void()> open_;
    bool hovered_ = false;
    bool pressed_ = false;
    ClampedText* title_;
    ClampedText* excerpt_;
    TokenLabel* record_;
    TokenLabel* author_;
    TokenLabel* created_;
};

} // namespace orvane
