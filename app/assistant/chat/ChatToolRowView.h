#pragma once

#include "ai/chat/ChatRow.h"

#include <functional>
#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace orvane {

class ChatStepHeader;

// A row whose header is a button that opens and closes the details below it; a chevron shows
// the state when the row can open at all. The details are built when first opened.
class ChatDisclosure : public QWidget {
    Q_OBJECT
public:
    using DetailsBuilder = std::function<QWidget*()>;

    ChatDisclosure(bool isExpandable, QWidget* header, DetailsBuilder details, QWidget* parent = nullptr);

    bool isExpandable() const { return m_expandable; }
    void setExpandable(bool expandable);
    bool isExpanded() const { return m_expanded; }
    // Animated unless motion is reduced; ignored while the row cannot open.
    void setExpanded(bool expanded);
    // The details builder changed: a shown details area is built anew.
    void setDetailsBuilder(DetailsBuilder details);

    QAbstractButton* headerButton() const { return m_button; }
    // The shown details; null while closed.
    QWidget* details() const { return m_details; }
    // "Expanded", "Collapsed", or empty when the row cannot open.
    QString accessibleValue() const;
    static int minimumHeaderHeight();

Q_SIGNALS:
    void expandedChanged(bool expanded);

private:
    void sync();

    bool m_expandable;
    bool m_expanded = false;
    DetailsBuilder m_builder;
    QAbstractButton* m_button;
    QWidget* m_chevron;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_details;
};

// One numbered step of a repeated unit, with its details below when it has any; its chips
// are drawn but do nothing.
class ChatStepRunLine : public QWidget {
    Q_OBJECT
public:
    ChatStepRunLine(int index, const ChatToolStep& step, QWidget* parent = nullptr);
};

// One unit of tool steps; closes by itself when its unit finishes or is called off.
class ChatToolUnitRow : public QWidget {
    Q_OBJECT
public:
    ChatToolUnitRow(ChatToolUnit unit, std::function<void(const ChatChip&)> onChip,
                    QWidget* parent = nullptr);

    const ChatToolUnit& unit() const { return m_unit; }
    void setUnit(ChatToolUnit unit);
    ChatDisclosure* disclosure() const { return m_disclosure; }
    ChatStepHeader* header() const { return m_header; }

private:
    QWidget* buildDetails() const;

    ChatToolUnit m_unit;
    std::function<void(const ChatChip&)> m_onChip;
    ChatStepHeader* m_header;
    ChatDisclosure* m_disclosure;
};

// Several units under "Worked through N steps"; failed when any unit failed, else done.
class ChatToolGroupRow : public QWidget {
    Q_OBJECT
public:
    ChatToolGroupRow(QList<ChatToolUnit> units, std::function<void(const ChatChip&)> onChip,
                     QWidget* parent = nullptr);

    const QList<ChatToolUnit>& units() const { return m_units; }
    void setUnits(QList<ChatToolUnit> units);
    int stepCount() const;
    ChatToolStep::Status status() const;
    ChatDisclosure* disclosure() const { return m_disclosure; }
    ChatStepHeader* header() const { return m_header; }
    // The unit rows while open, keyed by unit id.
    ChatToolUnitRow* unitRow(const QString& unitId) const;

private:
    QWidget* buildDetails();

    QList<ChatToolUnit> m_units;
    std::function<void(const ChatChip&)> m_onChip;
    ChatStepHeader* m_header;
    ChatDisclosure* m_disclosure;
    QPointer<QWidget> m_detailsBox;
    QList<QPointer<ChatToolUnitRow>> m_unitRows;
};

} // namespace orvane
