#pragma once

#include <QAbstractButton>
#include <QLabel>

#include "api/workspace/DirectoryRecords.h"
#include "design/views/TokenLabel.h"

#include <optional>
#include <QFont>

namespace orvane {

// One clickable row of the sidebar and of the settings tab list: symbol, title and an optional
// count, on a rounded fill with a bar at the leading edge while selected.
class SidebarRow : public QAbstractButton {
    Q_OBJECT
public:
    SidebarRow(const QString& title, const QString& symbol, std::optional<qint64> badge = std::nullopt,
               bool selected = false, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    const QString& symbol() const { return m_symbol; }
    const std::optional<qint64>& badge() const { return m_badge; }
    bool isSelected() const { return m_selected; }
    bool isHovering() const { return m_hovering; }
    // The badge text, empty when the row shows none (no count, or zero and below).
    QString badgeText() const;

    void setBadge(std::optional<qint64> badge);
    void setSelected(bool selected);
    void setLeadingPadding(int points);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_title;
    QString m_symbol;
    std::optional<qint64> m_badge;
    bool m_selected = false;
    bool m_hovering = false;
    int m_leading = 0;
    // Measured once per text and font: a layout asks for the size several times in a pass.
    struct Measured {
        QFont title;
        QFont badge;
        QString badgeText;
        QSize size;
    };
    mutable std::optional<Measured> m_measured;
};

// The upper-case heading over a group of sidebar rows.
class SidebarHeading : public TokenLabel {
    Q_OBJECT
public:
    explicit SidebarHeading(const QString& title, QWidget* parent = nullptr);
    const QString& title() const { return m_title; }

private:
    QString m_title;
};

// A team's symbol in its colour beside its name.
class TeamLabel : public QWidget {
    Q_OBJECT
public:
    explicit TeamLabel(const Team& team, QWidget* parent = nullptr);
    // The team's own colour when it is a valid hex colour, else its palette colour.
    static QColor teamColor(const Team& team);
};

} // namespace orvane
