#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QPointer>
#include <QWidget>

#include "api/inbox/InteractionRecords.h"

#include <QDialog>
#include <QList>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace orvane {

class DeviceRecordingModel;

// One source of this computer in the "Calendar and Mail" section: its recording's progress,
// the last result or problem, what the service holds, and the Record, Stop and Forget controls.
class CalendarMailRow : public QWidget {
    Q_OBJECT
public:
    CalendarMailRow(DeviceRecordingModel* model, RecordedInteractionSource source, QWidget* parent = nullptr);

    RecordedInteractionSource source() const { return m_source; }
    void render();

    QLabel* nameLabel() const { return m_name; }
    QLabel* activityLabel() const { return m_activity; }
    QProgressBar* batchesBar() const { return m_batches; }
    QLabel* resultLabel() const { return m_result; }
    QLabel* problemLabel() const { return m_problem; }
    QLabel* statusLabel() const { return m_status; }
    QWidget* spinner() const { return m_spinner; }
    QPushButton* stopButton() const { return m_stop; }
    QPushButton* forgetButton() const { return m_forget; }
    QToolButton* recordButton() const { return m_record; }
    // The forget confirmation while it is shown.
    QDialog* forgetConfirmation() const { return m_confirm; }

    void confirmForget();

private:
    QPointer<DeviceRecordingModel> m_model;
    RecordedInteractionSource m_source;
    QLabel* m_name;
    QLabel* m_activity;
    QProgressBar* m_batches;
    QLabel* m_result;
    QLabel* m_problem;
    QLabel* m_status;
    QWidget* m_spinner;
    QPushButton* m_stop;
    QPushButton* m_forget;
    QToolButton* m_record;
    QPointer<QDialog> m_confirm;
};

// The settings section "Calendar and Mail": the person records, for the sources of this
// computer, whom they e-mailed or met, and can have the service forget a source. Hidden while
// nobody is signed in to a workspace (the model has no scanner then).
class CalendarMailSection : public QWidget {
    Q_OBJECT
public:
    explicit CalendarMailSection(DeviceRecordingModel* model, QWidget* parent = nullptr);

    // False while nobody is signed in to a workspace: the section then shows nothing.
    bool hasScope() const;
    QList<CalendarMailRow*> rows() const { return m_rows; }
    CalendarMailRow* row(RecordedInteractionSource source) const;
    QLabel* footer() const { return m_footer; }
    // The scope whose figures were last asked for; empty before the first ask.
    const QString& statusesAskedFor() const { return m_askedFor; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render();
    void askForStatuses();

    QPointer<DeviceRecordingModel> m_model;
    QGroupBox* m_box;
    QLabel* m_footer;
    QList<CalendarMailRow*> m_rows;
    QString m_askedFor;
};

} // namespace orvane
