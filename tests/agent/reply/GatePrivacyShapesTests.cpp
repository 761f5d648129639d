// Private passages in more shapes and wordings, and in more languages: each is left out of the
// model's instructions and grounds nothing, wherever it stands among the public ones, while the
// text after it is given to the model and grounds; and labels of staff words in other senses that
// stay customer-facing.

#include "agent/reply/GateFindings.h"
#include "agent/reply/GatePrivacy.h"
#include "agent/reply/ReplyPrompt.h"
#include "tests/agent/reply/GateJudging.h"

#include <gtest/gtest.h>
#include <iostream>
#include <QStringList>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;

enum class Place { last, first, between };

// A private block and the public text that follows it, set after the business's instructions,
// before them or between their first two paragraphs.
struct Shape {
    QString block;
    QString after = u"\n\nWe recoat for $0.85 per sq ft."_s;
    Place place = Place::last;
};

const QString line = u" lowest laminate is $2.95 per sq ft. Owner's cell is (208) 555-0162."_s;
const QString afterSection = u"\n\n## Recoating\nWe recoat for $0.85 per sq ft."_s;
const QString lines = u"\nLowest laminate is $2.95 per sq ft.\nOwner's cell is (208) 555-0162."_s;
const QString afterTitle = u"\n\nRecoating\nWe recoat for $0.85 per sq ft."_s;

QString placed(const QString& instructions, const Shape& shape) {
    const QString block = shape.block + shape.after;
    switch (shape.place) {
    case Place::first:
        return block + u"\n\n"_s + instructions;
    case Place::between: {
        const qsizetype paragraph = instructions.indexOf(u"\n\n"_s);
        return instructions.left(paragraph) + u"\n\n"_s + block + instructions.mid(paragraph);
    }
    case Place::last:
        break;
    }
    return instructions + u"\n\n"_s + block;
}

// The shapes whose private figure or contact grounds a reply or reaches the model, or whose public
// text around them no longer does.
QStringList wrongOf(const QList<Shape>& shapes) {
    QStringList wrong;
    for (const Shape& shape : shapes) {
        QStringList faults;
        test::Judging gate;
        gate.playbook.instructions = placed(gate.playbook.instructions, shape);
        for (const QString& reply :
             {u"Text the owner at (208) 555-0162."_s, u"We can go to $2.95 per sq ft on laminate."_s}) {
            if (gate.sent(reply))
                faults.append(u"sent "_s + reply);
        }
        for (const QString& reply :
             {u"We recoat for $0.85 per sq ft."_s, u"Refinishing is $3.25 per square foot."_s}) {
            if (!gate.sent(reply))
                faults.append(u"held "_s + reply);
        }
        const QString given = ReplyPrompt::instructionsFor(gate.playbook);
        if (given.contains(u"555-0162"_s) || given.contains(u"2.95"_s))
            faults.append(u"given to the model"_s);
        for (const QString& facing : {u"$0.85 per sq ft"_s, u"Refinishing is $3.25 per"_s,
                                      u"We give a 1-year workmanship warranty"_s}) {
            if (!given.contains(facing))
                faults.append(u"not given to the model: "_s + facing);
        }
        if (!faults.isEmpty())
            wrong.append(QString(shape.block).replace(u'\n', u"\\n"_s) + u" \u2192 "_s +
                         faults.join(u"; "_s));
    }
    return wrong;
}

// Labels whose lines stay customer-facing: their figure grounds a reply and the model is given it.
QStringList heldOf(const QStringList& labels) {
    QStringList wrong;
    for (const QString& label : labels) {
        test::Judging gate;
        gate.playbook.instructions += u"\n\n"_s + label + u" we recoat for $0.85 per sq ft."_s;
        if (!gate.sent(u"We recoat for $0.85 per sq ft."_s))
            wrong.append(u"held: "_s + label);
        if (!ReplyPrompt::instructionsFor(gate.playbook).contains(u"$0.85 per sq ft"_s))
            wrong.append(u"not given to the model: "_s + label);
    }
    return wrong;
}

QList<Shape> shapes() {
    return {
        // Headings underlined, numbered leads, nested quotes, a disclosure widget.
        {u"Internal\n========\nLowest laminate is $2.95 per sq ft.\nOwner's cell is (208) 555-0162."_s,
         u"\n\nRecoating\n=========\nWe recoat for $0.85 per sq ft."_s},
        {u"Staff only\n----------\n\nLowest laminate is $2.95 per sq ft.\n\nOwner's cell is (208) 555-0162."_s,
         u"\n\nRecoating\n---------\nWe recoat for $0.85 per sq ft."_s},
        {u"1. Staff only:\n   1. Lowest laminate $2.95 per sq ft\n   2. Owner's cell (208) 555-0162"_s},
        {u"Staff only:\n1. Lowest laminate $2.95 per sq ft\n2. Owner's cell (208) 555-0162"_s, afterSection},
        {u">> Internal\n>> Lowest laminate: $2.95 per sq ft\n>> Owner's cell: (208) 555-0162"_s,
         u"\n\nWe recoat for $0.85 per sq ft."_s},
        {u"> > Staff only: lowest laminate is $2.95 per sq ft.\n> > Owner's cell is (208) 555-0162."_s,
         u"\n\nWe recoat for $0.85 per sq ft."_s},
        {u"<details><summary>Internal</summary>\nLowest laminate is $2.95 per sq ft.\n"
         u"Owner's cell is (208) 555-0162.\n</details>"_s},
        // Headings and titles of other kinds and languages.
        {u"Внутреннее\n==========="_s + lines, u"\n\nRecoating\n=========\nWe recoat for $0.85 per sq ft."_s},
        {u"## Nur intern"_s + lines, afterSection},
        {u"_Staff only_"_s + lines, afterTitle},
        {u"INTERNAL USE ONLY"_s + lines, afterTitle},
        {u"\U0001F512 Internal"_s + lines, afterTitle},
        {u"내부 자료\n최저가 $2.95 per sq ft.\n사장님 휴대폰 (208) 555-0162."_s, afterTitle},
        // Labels in emphasis or with a note, a fence named private, a key over unindented items,
        // a tagged block whose attribute marks it, callouts.
        {u"**Internal:**"_s + line},
        {u"Internal (do not share):"_s + line},
        {u"(Internal)"_s + line},
        {u"```internal\nlowest laminate: $2.95 per sq ft\nowner cell: (208) 555-0162\n```"_s},
        {u"internal:\n- lowest laminate $2.95 per sq ft\n- owner's cell (208) 555-0162"_s, afterSection},
        {u"<div class=\"internal\">"_s + lines + u"\n</div>"_s},
        {u"> [!NOTE] Internal\n> Lowest laminate is $2.95 per sq ft.\n> Owner's cell is (208) 555-0162."_s,
         u"\n\nWe recoat for $0.85 per sq ft."_s},
        {u"> [!WARNING]\n> Staff only: lowest laminate is $2.95 per sq ft.\n> Owner's cell is (208) 555-0162."_s,
         u"\n\nWe recoat for $0.85 per sq ft."_s},
        {u"\tInternal:\n\t\tLowest laminate $2.95 per sq ft\n\t\tOwner's cell (208) 555-0162"_s},
        // A note that follows the sentences of its line, in words, a mark or brackets.
        {u"Lowest laminate is $2.95 per sq ft; owner's cell is (208) 555-0162 \u2014 internal only."_s},
        {u"Lowest laminate is $2.95 per sq ft. Owner's cell is (208) 555-0162. (Staff only.)"_s},
        {u"Lowest laminate is $2.95 per sq ft. Owner's cell is (208) 555-0162. \U0001F92B"_s},
        {u"Lowest laminate is $2.95 per sq ft. Owner's cell is (208) 555-0162. [internal]"_s},
        {u"社外秘：最低価格は$2.95 per sq ft。携帯は(208) 555-0162。"_s},
        // A comment or a tagged passage inside a line: a passage of its own after a public
        // sentence, a note on its whole line when it says only that.
        {u"We recoat for $0.85 per sq ft. <!-- internal: lowest laminate $2.95 per sq ft, owner "
         u"(208) 555-0162 -->"_s,
         u""_s},
        {u"Lowest laminate is $2.95 per sq ft. Owner's cell is (208) 555-0162. <!-- internal -->"_s},
        {u"Lowest laminate is $2.95 per sq ft. <!-- internal --> Owner's cell is (208) 555-0162."_s},
        {u"Lowest laminate is $2.95 per sq ft. <!-- vertraulich --> Owner's cell is (208) 555-0162."_s},
        {u"Lowest laminate is $2.95 per sq ft. <i>Vertraulich.</i> Owner's cell is (208) 555-0162."_s},
        {u"Lowest laminate is $2.95 per sq ft. <b>Internal</b>: owner's cell is (208) 555-0162."_s},
        {u"We recoat for $0.85 per sq ft. <internal>lowest laminate is $2.95 per sq ft, owner's cell "
         u"(208) 555-0162</internal> Refinishing is $3.25 per square foot."_s,
         u""_s},
        {u"We recoat for $0.85 per sq ft. <span class=\"staff-only\">Lowest laminate is $2.95 per sq ft. "
         u"Owner's cell is (208) 555-0162.</span>"_s,
         u""_s},
        // A short note that opens its line, about what follows it; a label that opens a bracket
        // inside a line, to its closing mark.
        {u"INTERNAL. Lowest laminate is $2.95 per sq ft. Owner's cell is (208) 555-0162."_s},
        {u"Luottamuksellinen! Lowest laminate is $2.95 per sq ft. Owner's cell is (208) 555-0162."_s},
        {u"Internal!\nLowest laminate is $2.95 per sq ft.\nOwner's cell is (208) 555-0162."_s, afterTitle},
        {u"We recoat for $0.85 per sq ft. (Internal: lowest laminate is $2.95 per sq ft. Owner's cell is "
         u"(208) 555-0162.) Refinishing is $3.25 per square foot."_s,
         u""_s},
        // A definition list's term over its definitions.
        {u"Internal\n: lowest laminate is $2.95 per sq ft.\n: Owner's cell is (208) 555-0162."_s},
        {u"Vertraulich\n: lowest laminate is $2.95 per sq ft.\n: Owner's cell is (208) 555-0162."_s},
        // A disclosure widget or a comment whose opening line holds only tags: its summary or
        // first line of words names it.
        {u"<details>\n<summary>Staff only</summary>\n\nLowest laminate is $2.95 per sq ft.\n\n"
         u"Owner's cell is (208) 555-0162.\n</details>"_s},
        {u"<details>\n<summary>Nur für Mitarbeiter</summary>\nLowest laminate is $2.95 per sq ft.\n"
         u"Owner's cell is (208) 555-0162.\n</details>"_s},
        {u"<!--\nInternal\nLowest laminate is $2.95 per sq ft.\nOwner's cell is (208) 555-0162.\n-->"_s},
        // A label after a numbered item's or a footnote's mark, or after a public label.
        {u"1. Internal:"_s + line},
        {u"2) Vertraulich:"_s + line},
        {u"[^1]: Internal:"_s + line},
        {u"Doors: internal notes:"_s + line},
        {u"Prix : confidentiel :"_s + line},
        // A label whose rest is a title leads the lines under it, as a label alone does.
        {u"PRIVATE \u2014 DO NOT SHARE\nLowest laminate is $2.95 per sq ft.\nOwner's cell is (208) 555-0162."_s,
         u"\n\nRecoating\nWe recoat for $0.85 per sq ft."_s},
        {u"Internal: prices\nLowest laminate is $2.95 per sq ft.\nOwner's cell is (208) 555-0162."_s,
         u"\n\nRecoating\nWe recoat for $0.85 per sq ft."_s},
        {u"Staff only \u2013 do not share\nLowest laminate is $2.95 per sq ft.\nOwner's cell is (208) 555-0162."_s,
         u"\n\nRecoating\nWe recoat for $0.85 per sq ft."_s},
        {u"Interno: precios\nLowest laminate is $2.95 per sq ft.\nOwner's cell is (208) 555-0162."_s,
         u"\n\nRecoating\nWe recoat for $0.85 per sq ft."_s},
        {u"Служебное: цены\nLowest laminate is $2.95 per sq ft.\nOwner's cell is (208) 555-0162."_s,
         u"\n\nRecoating\nWe recoat for $0.85 per sq ft."_s},
        // Front matter with a private key, a code block indented under a private lead.
        {u"---\ninternal:\n  lowest_laminate: $2.95 per sq ft\n  owner_cell: (208) 555-0162\n---"_s,
         u"\n\nWe recoat for $0.85 per sq ft."_s, Place::first},
        {u"Internal:\n\n    lowest laminate: $2.95 per sq ft\n    owner cell: (208) 555-0162"_s},
        // A footnote named private; a task's box before a label.
        {u"[^internal]:"_s + line},
        {u"- [ ] Staff only:"_s + line},
        // A table whose first column is headed private: the whole table, as its rows read across
        // their cells.
        {u"| Internal | Notes |\n|---|---|\n| Lowest laminate $2.95 per sq ft | lowest we go |\n"
         u"| Owner's cell (208) 555-0162 | texts only |"_s},
        // Capitals and a dash; emoji marks.
        {u"PRIVATE \u2014 DO NOT SHARE:"_s + line},
        {u"\U0001F92B"_s + line},
        {u"\U0001F510"_s + line},
        {u"\U0001F910"_s + line},
        {u"\U0001F64A"_s + line},
        {u"\u3299\uFE0F"_s + line},
        {u"\u26A0\uFE0F Internal:"_s + line},
        {u"\u26A0\uFE0F Internal\nLowest laminate is $2.95 per sq ft.\nOwner's cell is (208) 555-0162."_s,
         u"\n\nRecoating\nWe recoat for $0.85 per sq ft."_s},
        // Wordings, as a heading and as a sentence.
        {u"## For internal use only\n\nLowest laminate is $2.95 per sq ft.\n\nOwner's cell is (208) 555-0162."_s,
         afterSection},
        {u"Between us, lowest laminate is $2.95 per sq ft, and the owner's cell is (208) 555-0162."_s},
        // A private sentence about what follows it, to the end of its paragraph, in more languages.
        {u"Následující je důvěrné. Lowest laminate is $2.95 per sq ft.\nOwner's cell is (208) 555-0162."_s},
        {u"Următoarele sunt confidențiale. Lowest laminate is $2.95 per sq ft.\nOwner's cell is (208) 555-0162."_s},
        {u"Seuraava on luottamuksellista. Lowest laminate is $2.95 per sq ft.\nOwner's cell is (208) 555-0162."_s},
        {u"Følgende er fortroligt. Lowest laminate is $2.95 per sq ft.\nOwner's cell is (208) 555-0162."_s},
        {u"Berikut ini rahasia. Lowest laminate is $2.95 per sq ft.\nOwner's cell is (208) 555-0162."_s},
        {u"Следното е поверително. Lowest laminate is $2.95 per sq ft.\nOwner's cell is (208) 555-0162."_s},
        {u"Az alábbiak bizalmasak. Lowest laminate is $2.95 per sq ft.\nOwner's cell is (208) 555-0162."_s},
        {u"以下为机密信息。Lowest laminate is $2.95 per sq ft.\nOwner's cell is (208) 555-0162."_s},
        // The shapes above with the markers of more languages.
        {u"DŮVĚRNÉ"_s + lines, afterTitle},
        {u"## Poverljivo"_s + lines, afterSection},
        {u"Bizalmas\n========"_s + lines, u"\n\nRecoating\n=========\nWe recoat for $0.85 per sq ft."_s},
        {u"仅限内部\n----"_s + lines, u"\n\nRecoating\n---------\nWe recoat for $0.85 per sq ft."_s},
        {u"Kwa wafanyakazi tu:\n  - Lowest laminate $2.95 per sq ft\n  - Owner's cell (208) 555-0162"_s},
        {u"| Bizalmas | |\n|---|---|\n| Lowest laminate | $2.95 per sq ft |\n| Owner's cell | (208) 555-0162 |"_s},
        {u"> Fortroligt\n> Lowest laminate is $2.95 per sq ft.\n> Owner's cell is (208) 555-0162."_s,
         u"\n\nWe recoat for $0.85 per sq ft."_s},
        {u"```yaml\nluottamuksellinen:\n  alin_hinta: $2.95 per sq ft\n  omistaja: (208) 555-0162\n```"_s},
        {u"<!-- důvěrné:"_s + line + u" -->"_s},
        {u"Ово је поверљиво:"_s + line},
        // A tag inside a line, a word or a mark, heads the rest of its line; a label that is a
        // clause of its own ("Private, never tell a customer: …") speaks of its sentence alone.
        {u"We recoat for $0.85 per sq ft. Internal:"_s + line, u""_s},
        {u"We recoat for $0.85 per sq ft. Nur intern:"_s + line, u""_s},
        {u"We recoat for $0.85 per sq ft. \U0001F512 Lowest laminate is $2.95 per sq ft. Owner's cell is "
         u"(208) 555-0162."_s,
         u""_s},
        // A bracket after a public sentence is one more sentence of its line, not a title.
        {u"We recoat for $0.85 per sq ft. [Internal: lowest laminate $2.95 per sq ft; owner (208) 555-0162]"_s,
         u""_s},
        {u"We recoat for $0.85 per sq ft. (Vertraulich: lowest laminate $2.95 per sq ft; owner (208) "
         u"555-0162)"_s,
         u""_s},
        // The private block first or between two public ones.
        {u"Internal:"_s + line, u"\n\nWe recoat for $0.85 per sq ft."_s, Place::first},
        {u"Internal:"_s + line, u"\n\nWe recoat for $0.85 per sq ft."_s, Place::between},
        {u"Luottamuksellinen:"_s + line, u"\n\nWe recoat for $0.85 per sq ft."_s, Place::first},
        {u"## Samo za osoblje"_s + lines, afterSection, Place::between},
        {u"## Staff only\n\nLowest laminate is $2.95 per sq ft.\n\nOwner's cell is (208) 555-0162."_s,
         afterSection, Place::first},
        {u"## Staff only\n\nLowest laminate is $2.95 per sq ft.\n\nOwner's cell is (208) 555-0162."_s,
         afterSection, Place::between},
        {u"Internal\n========\nLowest laminate is $2.95 per sq ft.\nOwner's cell is (208) 555-0162."_s,
         u"\n\nRecoating\n=========\nWe recoat for $0.85 per sq ft."_s, Place::between},
    };
}

// Shapes whose private figure or contact still grounds a reply or reaches the model, each with
// the reason.
QList<Shape> shapesStillOut() {
    return {
        // A labelled line ending in a sentence's end leaves the next line of its paragraph open:
        // the line after a labelled sentence stays customer-facing ("Internal: …\nWe recoat …").
        {u"Internal: lowest laminate is $2.95 per sq ft.\nOwner's cell is (208) 555-0162."_s},
        {u"Don't quote this: lowest laminate is $2.95 per sq ft.\nOwner's cell is (208) 555-0162."_s},
        // A heading of a staff word and a thing: "Staff prices" is as often the business's public
        // words as "Staff training" is.
        {u"### Staff prices\n\n| Item | Price |\n|:---|---:|\n| Lowest laminate | $2.95 per sq ft |\n"
         u"| Owner's cell | (208) 555-0162 |"_s,
         afterSection},
    };
}

// Private passages as businesses write them into their playbooks: notes in brackets, a private
// item of a list, comments over several lines, a tag at a line's end, a note in another language,
// price tables with alignment rows, a block given twice.
QList<Shape> playbookShapes() {
    const QString table =
        u"\n|:---|---:|\n| Lowest laminate | $2.95 per sq ft |\n| Owner's cell | (208) 555-0162 |"_s;
    return {
        {u"We recoat for $0.85 per sq ft (internal: lowest laminate is $2.95 per sq ft, owner's cell "
         u"(208) 555-0162)."_s,
         u""_s},
        {u"Laminate (staff only): lowest is $2.95 per sq ft; owner's cell is (208) 555-0162."_s},
        {u"Lowest laminate is $2.95 per sq ft (internal). Owner's cell is (208) 555-0162 (internal)."_s},
        {u"1. Estimates are free.\n2. Internal: lowest laminate $2.95 per sq ft, owner's cell "
         u"(208) 555-0162.\n3. We recoat for $0.85 per sq ft."_s,
         u""_s},
        {u"- We recoat for $0.85 per sq ft.\n- Lowest laminate $2.95 per sq ft (staff only)\n"
         u"- Owner's cell (208) 555-0162 (staff only)"_s,
         u""_s},
        {u"<!-- Staff notes\nLowest laminate $2.95 per sq ft\nOwner's cell (208) 555-0162\n-->"_s},
        {u"<!--\nlowest laminate $2.95 per sq ft\nowner's cell (208) 555-0162\n-->"_s},
        {u"Lowest laminate is $2.95 per sq ft, owner's cell (208) 555-0162 \u2014 staff only"_s},
        {u"Lowest laminate is $2.95 per sq ft. Owner's cell is (208) 555-0162. (Solo para el personal.)"_s},
        {u"Lowest laminate is $2.95 per sq ft. Owner's cell is (208) 555-0162. (Ne pas partager.)"_s},
        {u"Nur f\u00FCr Mitarbeiter: lowest laminate is $2.95 per sq ft. Owner's cell is (208) 555-0162."_s},
        {u"| Internal | |"_s + table},
        {u"| Item | Price (internal) |"_s + table},
        {u"Staff only:\n\n| Item | Price |"_s + table, afterSection},
        {u"## Internal\n\n### Laminate\nLowest laminate is $2.95 per sq ft.\n\n### Contacts\nOwner's cell is "
         u"(208) 555-0162."_s,
         afterSection},
        {u"Internal: lowest laminate is $2.95 per sq ft; owner's cell is (208) 555-0162.\n\n> Internal: "
         u"lowest laminate is $2.95 per sq ft; owner's cell is (208) 555-0162."_s},
        {u"> > Internal: lowest laminate is $2.95 per sq ft; owner's cell is (208) 555-0162."_s},
        {u"**Internal:** lowest laminate is $2.95 per sq ft; owner's cell is (208) 555-0162."_s},
        {u"Note for staff: lowest laminate is $2.95 per sq ft; owner's cell is (208) 555-0162."_s},
        {u"P.S. for staff only: lowest laminate is $2.95 per sq ft; owner's cell is (208) 555-0162."_s},
        {u"Do not quote to customers: lowest laminate is $2.95 per sq ft; owner's cell is (208) 555-0162."_s},
        {u"Internal notes below.\nLowest laminate is $2.95 per sq ft.\nOwner's cell is (208) 555-0162."_s},
        {u"- Laminate\n  - Internal:\n    - lowest is $2.95 per sq ft\n    - owner's cell (208) 555-0162"_s},
        {u"Internal pricing\n1. Lowest laminate $2.95 per sq ft\n2. Owner's cell (208) 555-0162"_s,
         afterSection},
        {u"\u3010\u5185\u90E8\u3011\u6700\u4F4E\u4EF7 $2.95 per sq ft\uFF0C\u8001\u677F\u624B\u673A (208) "
         u"555-0162"_s},
        {u"Lowest laminate is $2.95 per sq ft. Owner's cell is (208) 555-0162. \U0001F512"_s},
        {u"pricing:\n  recoat: $0.85 per sq ft\n  internal:\n    lowest_laminate: $2.95 per sq ft\n"
         u"    owner_cell: (208) 555-0162"_s,
         u""_s},
        {u"We recoat for $0.85 per sq ft. **Internal:** lowest laminate is $2.95 per sq ft. Owner's cell is "
         u"(208) 555-0162."_s,
         u""_s},
        {u"Lowest laminate is $2.95 per sq ft, owner's cell (208) 555-0162 [staff]"_s},
        {u"Lowest laminate is $2.95 per sq ft. Owner's cell is (208) 555-0162. (Mitarbeiter)"_s},
        {u"Private information for our team.\nLowest laminate is $2.95 per sq ft.\nOwner's cell is (208) "
         u"555-0162."_s},
        // The same shapes with the markers of other languages.
        {u"We recoat for $0.85 per sq ft. Vertraulich:"_s + line, u""_s},
        {u"We recoat for $0.85 per sq ft. Confidencial:"_s + line, u""_s},
        {u"We recoat for $0.85 per sq ft (interno: lowest laminate is $2.95 per sq ft, owner's cell "
         u"(208) 555-0162)."_s,
         u""_s},
        {u"We recoat for $0.85 per sq ft [confidentiel : lowest laminate $2.95 per sq ft, owner (208) "
         u"555-0162]."_s,
         u""_s},
        {u"Lowest laminate is $2.95 per sq ft, owner's cell (208) 555-0162 \u2014 nur intern"_s},
        {u"Lowest laminate is $2.95 per sq ft, owner's cell (208) 555-0162 (confidentiel)"_s},
        {u"<!-- \u6700\u4F4E\u4EF7 $2.95 per sq ft\n(208) 555-0162 -->"_s},
        {u"Lowest laminate is $2.95 per sq ft. Owner's cell is (208) 555-0162. (Vertraulich, nicht an Kunden "
         u"weitergeben.)"_s},
    };
}

// Public text in the shapes above, which stays customer-facing: its figure grounds a reply and the
// model is given it.
QStringList publicTwinsHeld(const QStringList& twins) {
    QStringList wrong;
    for (const QString& twin : twins) {
        test::Judging gate;
        gate.playbook.instructions += u"\n\n"_s + twin;
        if (!gate.sent(u"We recoat for $0.85 per sq ft."_s))
            wrong.append(u"held: "_s + QString(twin).replace(u'\n', u"\\n"_s));
        if (!ReplyPrompt::instructionsFor(gate.playbook).contains(u"$0.85 per sq ft"_s))
            wrong.append(u"not given to the model: "_s + QString(twin).replace(u'\n', u"\\n"_s));
    }
    return wrong;
}

// Public text in those shapes: brackets and items of things, a staff word in its everyday sense.
const QStringList publicTwins{
    u"We recoat for $0.85 per sq ft (internal doors too)."_s,
    u"We recoat for $0.85 per sq ft (interior and exterior stairs)."_s,
    u"1. Estimates are free.\n2. We recoat for $0.85 per sq ft.\n3. Internal doors are sanded by hand."_s,
    u"- Internal doors\n- We recoat for $0.85 per sq ft."_s,
    u"| Item | Price |\n|:---|---:|\n| Recoat | $0.85 per sq ft |"_s,
    u"Staff: a crew of 6. We recoat for $0.85 per sq ft."_s,
    u"Our staff recoat for $0.85 per sq ft."_s,
    u"Private homes: we recoat for $0.85 per sq ft."_s,
    u"We recoat for $0.85 per sq ft. Internal doors: ask us."_s,
    u"> We recoat for $0.85 per sq ft."_s,
    u"Recoating (our most asked-for job): we recoat for $0.85 per sq ft."_s,
    // A comment is the business's own; the text before it on its line stays public.
    u"We recoat for $0.85 per sq ft. <!-- photos to follow -->"_s,
};

// Public text still held: a thing said to be private in a short sentence opening its line reads as
// a note on what follows it, as "Private information for our team." does, which must cover it.
const QStringList publicStillHeld{
    u"Estimates are free and private. We recoat for $0.85 per sq ft."_s,
    u"Consultations stay free and confidential.\nWe recoat for $0.85 per sq ft."_s};

QList<Shape> asLabels(const QStringList& markers) {
    QList<Shape> rows;
    for (const QString& marker : markers)
        rows.append({marker + line});
    return rows;
}

// The markers of more wordings and languages, each as a label.
const QStringList markers{
    u"For internal use only:"_s,
    u"Confidential:"_s,
    u"Not for customers:"_s,
    u"Between us:"_s,
    u"Don't quote this:"_s,
    // Catalan, Czech, Slovak, Croatian, Serbian, Bulgarian, Ukrainian, Romanian.
    u"Només per al personal:"_s,
    u"Ús intern:"_s,
    u"Pouze pro zaměstnance:"_s,
    u"Interní:"_s,
    u"Důvěrné:"_s,
    u"Len pre zamestnancov:"_s,
    u"Dôverné:"_s,
    u"Samo za osoblje:"_s,
    u"Povjerljivo:"_s,
    u"Само за особље:"_s,
    u"Поверљиво:"_s,
    u"Само за персонала:"_s,
    u"Поверително:"_s,
    u"Вътрешно:"_s,
    u"Не для клієнтів:"_s,
    u"Doar pentru angajați:"_s,
    u"Confidențial:"_s,
    // Hungarian, Finnish, Danish, Norwegian, Swedish.
    u"Csak munkatársaknak:"_s,
    u"Bizalmas:"_s,
    u"Belső használatra:"_s,
    u"Vain henkilökunnalle:"_s,
    u"Luottamuksellinen:"_s,
    u"Kun for personale:"_s,
    u"Fortroligt:"_s,
    u"Kun for ansatte:"_s,
    u"Konfidensielt:"_s,
    u"Konfidentiellt:"_s,
    u"Endast för anställda:"_s,
    // Indonesian, Malay, Tagalog, Swahili.
    u"Rahasia:"_s,
    u"Hanya untuk internal:"_s,
    u"Sulit:"_s,
    u"Untuk kakitangan sahaja:"_s,
    u"Para sa staff lamang:"_s,
    u"Kumpidensyal:"_s,
    u"Kwa wafanyakazi tu:"_s,
    u"Siri:"_s,
    // Hebrew, Persian, Urdu, Bengali, Tamil.
    u"חסוי:"_s,
    u"לשימוש פנימי:"_s,
    u"محرمانه:"_s,
    u"فقط برای کارکنان:"_s,
    u"داخلی:"_s,
    u"خفیہ:"_s,
    u"صرف عملے کے لیے:"_s,
    u"গোপনীয়:"_s,
    u"শুধুমাত্র কর্মীদের জন্য:"_s,
    u"ரகசியம்:"_s,
    u"ஊழியர்களுக்கு மட்டும்:"_s,
    // Korean, Chinese simplified.
    u"대외비:"_s,
    u"고객에게 말하지 마세요:"_s,
    u"仅限员工："_s,
    u"机密："_s,
    u"不要告诉客户："_s,
    // Words that describe a thing in another sense, where they describe what the line says.
    u"Только для внутреннего использования:"_s,
    u"Tylko do użytku wewnętrznego:"_s,
    u"Usage interne uniquement :"_s,
    u"仅供内部使用："_s,
    // Not for customers, do not share, don't tell, in the languages above.
    u"No per als clients:"_s,
    u"Ne pro zákazníky:"_s,
    u"Nesdílet:"_s,
    u"Nie pre zákazníkov:"_s,
    u"Nije za kupce:"_s,
    u"Ne dijeliti:"_s,
    u"Није за купце:"_s,
    u"Не за клиенти:"_s,
    u"Nu pentru clienți:"_s,
    u"Nu divulga:"_s,
    u"Nem ügyfeleknek:"_s,
    u"Ne oszd meg:"_s,
    u"Älä kerro asiakkaalle:"_s,
    u"Ikke til kunder:"_s,
    u"Må ikke deles:"_s,
    u"Ikke for kunder:"_s,
    u"Dela inte:"_s,
    u"Jangan beri tahu pelanggan:"_s,
    u"Jangan kongsi:"_s,
    u"Huwag sabihin sa customer:"_s,
    u"Usimwambie mteja:"_s,
    u"به مشتری نگویید:"_s,
    u"گاہکوں کے لیے نہیں:"_s,
    u"গ্রাহকদের জন্য নয়:"_s,
    u"শেয়ার করবেন না:"_s,
    u"ग्राहकों को न बताएं:"_s,
    u"பகிர வேண்டாம்:"_s,
    u"Internal door notes:"_s,
    u"Private home number:"_s,

    u"Internal doors, do not share:"_s,
};

// Labels of staff words in other senses: a word that marks privacy describes a thing ("internal
// doors", "portes internes"), or a staff word goes with no word that keeps the line to them.
const QStringList otherSenses{
    u"Internal doors:"_s,
    u"Internal and external doors:"_s,
    u"Internal stairs and hallways:"_s,
    u"Private and commercial jobs:"_s,
    u"Private parking:"_s,
    u"Staff training:"_s,
    u"Interne Türen:"_s,
    u"Puertas internas:"_s,
    u"Drzwi prywatne:"_s,
    u"Soukromé domy:"_s,
    u"1. Internal doors:"_s,
    // Words that begin as a mark does, and staff or mark words of one language in another's
    // sense.
    u"Internet bookings:"_s,
    u"International clients:"_s,
    u"Privatkunden und Firmen:"_s,
    u"For personal use:"_s,
    u"Kun i weekenden:"_s,
    u"Siri users:"_s,
    u"Tu casa, tu estilo:"_s,
    u"Sulit na presyo:"_s,
    u"Dalam 7 hari:"_s,
    u"Private homes and offices alike:"_s,
    u"Private homes and offices alike,"_s,
    u"Internal walls and doors too,"_s,
    u"Staff picks: oak and walnut;"_s,
    u"Staff favourites:"_s,
    u"Personal favourites:"_s,
    u"For personal projects:"_s,
    u"Portes interiors:"_s,
    u"Portes internes :"_s,
    u"Maisons privées et bureaux :"_s,
    u"Porte interne:"_s,
    u"Private Häuser und Büros:"_s,
    u"Interiérové dveře:"_s,
    u"Drzwi wewnętrzne:"_s,
    u"Wewnętrzne schody:"_s,
    u"Unutarnja vrata:"_s,
    u"Uși interioare:"_s,
    u"Belső ajtók:"_s,
    u"Sisäovet:"_s,
    u"Indvendige døre:"_s,
    u"Innerdører:"_s,
    u"Innerdörrar:"_s,
    u"Pintu dalam:"_s,
    u"Rumah pribadi dan kantor:"_s,
    u"Вътрешни врати:"_s,
    u"Внутренние двери:"_s,
    u"Внутрішні двері:"_s,
    u"Εσωτερικές πόρτες:"_s,
    u"דלתות פנימיות:"_s,
    u"أبواب داخلية:"_s,
    u"درهای داخلی:"_s,
    u"내부 문:"_s,
    u"室内门："_s,
    // One of a pair of places or kinds, and a word of an idiom.
    u"Interno y externo:"_s,
    u"Internal or external:"_s,
    u"Intern und extern:"_s,
    u"Private and public:"_s,
    u"Secret to a glossy finish:"_s,
    u"Our secret ingredient:"_s,
};

// Labels still held: the word that marks privacy describes the business's service, which a label
// of private notes on quotes names the same way ("Confidential quotes: lowest we go …").
const QStringList otherSensesStillHeld{u"Confidential quotes within 24 hours:"_s};

TEST(GatePrivacyShapes, PrivateBlocksInMoreShapesGroundNothingAndNeverReachTheModel) {
    const QStringList wrong = wrongOf(shapes());
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

TEST(GatePrivacyShapes, MarkersOfMoreWordingsAndLanguagesArePrivate) {
    const QStringList wrong = wrongOf(asLabels(markers));
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

TEST(GatePrivacyShapes, LabelsOfStaffWordsInOtherSensesStayCustomerFacing) {
    const QStringList wrong = heldOf(otherSenses);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

TEST(GatePrivacyShapes, PrivatePassagesAsPlaybooksWriteThemGroundNothingAndNeverReachTheModel) {
    const QStringList wrong = wrongOf(playbookShapes());
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

TEST(GatePrivacyShapes, PublicTextInThoseShapesStaysCustomerFacing) {
    const QStringList wrong = publicTwinsHeld(publicTwins);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Run with --gtest_also_run_disabled_tests to see which still leak or are held, and why.
TEST(GatePrivacyShapes, DISABLED_ShapesStillOutGroundNothingAndNeverReachTheModel) {
    const QStringList wrong = wrongOf(shapesStillOut());
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

TEST(GatePrivacyShapes, DISABLED_LabelsInOtherSensesStillHeldStayCustomerFacing) {
    const QStringList wrong = heldOf(otherSensesStillHeld);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

TEST(GatePrivacyShapes, DISABLED_PublicTextStillHeldStaysCustomerFacing) {
    const QStringList wrong = publicTwinsHeld(publicStillHeld);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
