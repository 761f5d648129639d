#pragma once

#include "agent/playbook/PlaybookFields.h"
#include "agent/playbook/ResponderPlaybook.h"

namespace orvane {

// The playbook editor's working copy, in the form its controls edit: money as dollar text,
// ZIP codes as one text, lists one entry per line, openings as rows of clock-time text.
// Turning it back into a playbook is where the editor's input checks live.
struct PlaybookDraft {
    struct PriceRow {
        FlooringInquiry::Material material = FlooringInquiry::Material::luxuryVinylPlank;
        bool enabled = false;
        QString low; // dollars per square foot
        QString high;

        QString id() const; // the material's wire value
        QString label() const;
        friend bool operator==(const PriceRow&, const PriceRow&) = default;
    };

    struct WindowRow {
        QString id; // identifies the row in the list only; not compared
        qint64 weekday = 2;
        QString start; // "09:00"
        QString end;

        friend bool operator==(const WindowRow& a, const WindowRow& b) {
            return a.weekday == b.weekday && a.start == b.start && a.end == b.end;
        }
    };

    QString businessName;
    QString instructions;
    ResponderPlaybook::Tone tone = ResponderPlaybook::Tone::friendly;
    qint64 genericMaxChars = 1200;
    bool flooringEnabled = false;
    QList<PriceRow> prices;
    QString removalSurcharge;
    QString zips;
    QString includes;
    QString exclusions;
    QString assumptions;
    qint64 validityDays = 7;
    QList<WindowRow> windows;
    qint64 slotMinutes = 45;
    qint64 leadTimeDays = 1;
    qint64 horizonDays = 14;
    qint64 maxSlots = 5;
    qint64 offerExpiryMinutes = 10;
    QString fee;
    bool captureLeads = true;
    bool followUps = true;
    bool quoteDrafts = true;
    bool memory = true;
    std::optional<QString> followUpTeamKey;
    qint64 followUpWithinHours = 24;

    // The priced materials, one row each: every material but "undecided".
    static const QList<FlooringInquiry::Material>& materials();

    static PlaybookDraft fromPlaybook(const ResponderPlaybook& playbook);
    // The playbook this draft describes; what the draft does not hold comes from `base`.
    // Throws the first PlaybookValidationError.
    ResponderPlaybook makePlaybook(const ResponderPlaybook& base) const;
    // The label under which the editor names a playbook field path.
    static QString fieldLabel(const QString& field);

    friend bool operator==(const PlaybookDraft&, const PlaybookDraft&) = default;
};

} // namespace orvane
