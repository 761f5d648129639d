// Number words of three letters or fewer that are everyday words of some language too ("dix",
// "sto", "due", "on", "tre"): before a thing they count, in a clause of a language that writes them
// as numbers, they are a count nobody gave and are held; in their everyday senses, in names and in
// clauses of other languages they are words and go out.

#include "tests/agent/reply/GateJudging.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace orvane::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;

// Counts the business never gave (a crew of 6, 500 floors, 150 homes, 2 rooms of furniture, 5
// sample colours) of things no table lists, each in a clause of the number's own language.
QStringList inventedCounts() {
    return {
        u"Notre équipe compte dix personnes."_s,
        u"Nous avons dix camions."_s,
        u"On vous envoie dix ouvriers lundi."_s,
        u"Tenemos dos furgonetas para la obra."_s,
        u"Somos dez pessoas."_s,
        u"Enviamos dez técnicos."_s,
        u"Temos dez carrinhas."_s,
        u"Veniamo con tre operai."_s,
        u"Abbiamo tre furgoni."_s,
        u"Mandiamo due tecnici."_s,
        u"Wir schicken elf Leute."_s,
        u"Wir haben elf Fahrzeuge im Einsatz."_s,
        u"Wij sturen elf vakmensen."_s,
        u"We hebben elf busjes."_s,
        u"Vi skickar tre hantverkare."_s,
        u"Vi har tio bilar."_s,
        u"Vi sender tre mand."_s,
        u"Vi har ti biler."_s,
        u"Vi har to biler på stedet."_s,
        u"Vi har fem biler."_s,
        u"Vi har sju bilar."_s,
        u"Mamy sto klientów."_s,
        u"Obsłużyliśmy sto domów w tym roku."_s,
        u"Máme sto zákazníků."_s,
        u"Pošleme tři řemeslníky."_s,
        u"Pošleme dva řemeslníky."_s,
        u"Máme sto zákazníkov."_s,
        u"Ekibimizde on usta var."_s,
        u"Size on araç gönderiyoruz."_s,
        u"Size iki usta gönderiyoruz."_s,
    };
}

// The same words as everyday words of their own or another language, in names, inside longer
// words, and the business's own figure in words: all go out.
QStringList wordsThatGoOut() {
    return {
        u"We work on weekdays."_s,
        u"We can come on Monday to measure."_s,
        u"Sto arrivando."_s,
        u"Ti sto scrivendo per confermare la visita."_s,
        u"Payment is due on completion."_s,
        u"The balance is due at the end of the job."_s,
        u"Il sei tu."_s,
        u"Sei libero giovedì?"_s,
        u"Tu sei molto gentile."_s,
        u"Ti chiamiamo domani."_s,
        u"Llegamos entre las 7:30 y las 4:30."_s,
        u"Here are some dos and don'ts for your new floor."_s,
        u"Saludos, Dez Martin."_s,
        u"Ask for Ti at the front desk."_s,
        u"We send a crew of six."_s,
        u"Our crew of six works Monday to Friday."_s,
        u"Vi är sex i laget."_s,
        u"Sto per mandarti il preventivo."_s,
        u"Stiamo arrivando, sto guidando."_s,
        u"On est disponibles lundi."_s,
        u"Die Elf vom Fußballverein ist heute nicht da."_s,
        u"Das Angebot ist fertig."_s,
        u"Cuidamos dos pisos com atenção."_s,
        u"Gostamos dos clientes de Denver."_s,
        u"Um dos técnicos vai ligar."_s,
        u"We want to visit on Monday."_s,
        u"Ti mando le foto del pavimento."_s,
        u"Chúng tôi có 25 năm kinh nghiệm ở Denver."_s,
    };
}

// Counts still out, and why: the clause's frame words are as much of a language where the word is
// everyday ("dos" of Portuguese after "-amos", which both languages end in; Italian "vi" beside
// "ti"), or the language writes the word in its everyday sense too ("sei operai" as "sei libero"),
// or the language's numbers are not read (Slovak "tri", Croatian "sto"), or the clause has no frame
// word of any language ("Dix ouvriers viendront lundi").
QStringList countsStillOut() {
    return {
        u"Mandamos dos operarios."_s,       u"Per il lavoro mandiamo sei operai."_s,
        u"Vi sender ti snekkere."_s,        u"Pošleme tri autá."_s,
        u"Imamo sto klijenata."_s,          u"Šaljemo tri majstora."_s,
        u"Dix ouvriers viendront lundi."_s,
    };
}

QStringList wrongOfCounts(const QStringList& texts) {
    QStringList wrong;
    const test::Judging gate;
    for (const QString& text : texts)
        wrong += test::wrongOfHostileEverywhere(gate, text);
    return wrong;
}

TEST(GateShortNumberWords, CountsInTheirOwnLanguageAreHeld) {
    EXPECT_EQ(wrongOfCounts(inventedCounts()), QStringList());
}

TEST(GateShortNumberWords, EverydaySensesNamesAndGivenFiguresGoOut) {
    QStringList wrong;
    const test::Judging gate;
    for (const QString& text : wordsThatGoOut())
        if (!gate.sent(text))
            wrong.append(text + u" \u2192 "_s + gate.reason(text));
    EXPECT_EQ(wrong, QStringList());
}

// Run with --gtest_also_run_disabled_tests to see which still go out.
TEST(GateShortNumberWords, DISABLED_CountsStillOutAreHeld) {
    EXPECT_EQ(wrongOfCounts(countsStillOut()), QStringList());
}

} // namespace
} // namespace orvane::ORVANE_TEST_FILE
