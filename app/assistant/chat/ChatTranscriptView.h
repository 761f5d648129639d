#pragma once

#include "ai/chat/ChatRow.h"

#include <functional>
#include <optional>
#include <QHash>
#include <QPointer>
#include <QScrollArea>
#include <QVariant>

class QPropertyAnimation;
class QVBoxLayout;

namespace orvane {

// The scrolling frame of a chat: follows the bottom while the person is within 40 points of
// it, stops as soon as they scroll up to read, and then shows the host's control in a strip
// below the text to bring them back. The host gives the content, a key that changes whenever
// the bottom of the transcript changes, and the control.
class ChatTranscriptView : public QScrollArea {
    Q_OBJECT
public:
    // Called with the scroll-to-bottom action each time the control is shown.
    using ScrollControl = std::function<QWidget*(std::function<void()> scrollToBottom)>;

    static constexpr int bottomSlack = 40;
    static constexpr int controlTopPadding = 8;
    static constexpr int controlBottomPadding = 12;

    ChatTranscriptView(QVariant followKey, QWidget* content, ScrollControl scrollControl,
                       QWidget* parent = nullptr);
    ~ChatTranscriptView() override;

    QWidget* content() const { return m_content; }
    const QVariant& followKey() const { return m_followKey; }
    // A new key scrolls to the bottom when the person is there; an equal key does nothing.
    void setFollowKey(const QVariant& key);

    // Whether the bottom of the content is within 40 points of the visible area.
    bool isAtBottom() const { return m_isAtBottom; }
    // The floating control while it shows; null while at the bottom.
    QWidget* scrollControlWidget() const { return m_control; }

    // Scrolls so that the end of the content is at the bottom edge (animated unless motion is
    // reduced), short of pushing the widget kept in sight out at the top. Does not itself change
    // isAtBottom: the geometry does once the bottom is back.
    void scrollToBottom();

    // Keeps `widget`, a part of the content the person must see whole (a card that asks for
    // Apply), in the view: now, and as the content around it lays out, until they scroll
    // themselves or ask for the end. A widget taller than the view shows from its top.
    void keepInSight(QWidget* widget);
    QWidget* keptInSight() const { return m_inSight; }
    static constexpr int sightMargin = 12;

Q_SIGNALS:
    void isAtBottomChanged(bool atBottom);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateAtBottom();
    // The scroll value nearest `wanted` that shows the widget kept in sight whole.
    int valueInSight(int wanted) const;
    void showControl();
    void hideControl();
    void placeControl();
    // The strip below the view the control sits in while it shows.
    int controlStripHeight() const;

    QVariant m_followKey;
    QWidget* m_content = nullptr;
    QWidget* m_anchor = nullptr;
    ScrollControl m_scrollControl;
    bool m_isAtBottom = true;
    bool m_followingToBottom = false;
    QPointer<QWidget> m_control;
    QPointer<QPropertyAnimation> m_scrollAnimation;
    QPointer<QWidget> m_inSight;
};

// The column of folded rows inside the transcript: one view per row, made by the host's row
// builder and kept by row identity so a row keeps its state (an open step) across updates;
// work rows sit 8 points apart, everything else 16.
class ChatRowsStack : public QWidget {
    Q_OBJECT
public:
    using RowBuilder = std::function<QWidget*(const ChatRow&)>;
    // Brings an existing row view up to date with a changed row of the same identity; false
    // when the view cannot, and a new one is built instead.
    using RowUpdater = std::function<bool(QWidget*, const ChatRow&)>;

    explicit ChatRowsStack(QList<ChatRow> rows, RowBuilder row, RowUpdater update = {},
                           QWidget* parent = nullptr);

    const QList<ChatRow>& rows() const { return m_rows; }
    void setRows(QList<ChatRow> rows);

    // The view built for the row with this id; null when there is none (also for an older row
    // not built yet).
    QWidget* rowView(const QString& id) const;

    // A long chat opens with only its newest rows built; older ones are built a batch at a time
    // as the person scrolls up to them, keeping what they read in place.
    static constexpr int rowBatch = 40;
    // How many of the oldest rows have no view yet.
    int unbuiltRows() const { return m_unbuilt; }
    // Builds up to `count` more of the older rows.
    void buildEarlierRows(int count = rowBatch);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOutRows(QList<ChatRow> rows);
    void watchScrolling();
    void keepAnchorInPlace();
    void releaseAnchor();

    struct Slot {
        QWidget* frame = nullptr; // carries the gap above the row
        QWidget* view = nullptr;
        ChatRow row;
    };

    QList<ChatRow> m_rows;
    RowBuilder m_builder;
    RowUpdater m_updater;
    QVBoxLayout* m_layout = nullptr;
    QHash<QString, Slot> m_slots;
    int m_unbuilt = 0;
    bool m_earlierQueued = false;
    // The row kept in place while older rows are laid out above it, and where it was.
    QPointer<QWidget> m_anchor;
    int m_anchorOffset = 0;
    bool m_placing = false;
    QPointer<QScrollArea> m_scrollArea;
};

} // namespace orvane
