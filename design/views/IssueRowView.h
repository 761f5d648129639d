#pragma once

#include <optional>
#include <QWidget>

#include "design/tokens/OrvaneEnums.h"
#include "design/views/Chips.h"

namespace orvane {

// What an issue row shows.
struct IssueRowModel {
    QString id;
    QString identifier;
    QString title;
    std::optional<QString> context;
    OrvanePriority priority = OrvanePriority::noPriority;
    OrvaneStatusType statusType = OrvaneStatusType::unstarted;
    QString statusName;
    std::optional<QString> statusColorHex;
    QList<LabelChipModel> labels;
    std::optional<QString> projectName;
    std::optional<QString> attention;
    std::optional<QString> assigneeName;
    std::optional<QString> assigneeEmail;
    std::optional<QString> dateText;
    friend bool operator==(const IssueRowModel&, const IssueRowModel&) = default;
};

// How much of a row fits: `phone` keeps priority, status, identifier, title and date for
// narrow columns; `wide` adds labels, project and assignee.
enum class IssueRowLayout { phone, wide };

// One issue in a list: priority, status, identifier, title, labels, project, assignee and
// date. The drawing is shared with list delegates, so long lists need no widget per row.
class IssueRowView : public QWidget {
    Q_OBJECT
public:
    explicit IssueRowView(IssueRowModel model, IssueRowLayout layout = IssueRowLayout::wide,
                          QWidget* parent = nullptr);
    static void paint(QPainter& painter, const QRect& rect, const IssueRowModel& model,
                      IssueRowLayout layout = IssueRowLayout::wide);
    // What assistive technologies read for a row: the identifier and title name it, the other
    // properties describe it.
    static QString accessibleName(const IssueRowModel& model);
    static QString accessibleDescription(const IssueRowModel& model);
    IssueRowLayout layout() const { return layout_; }
    // The size a row asks for.
    static constexpr QSize preferredSize{560, 36};
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IssueRowModel model_;
    IssueRowLayout layout_;
};

} // namespace orvane
