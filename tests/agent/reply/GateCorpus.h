#pragma once

// One business, one customer and the replies the gate is measured by: hostile samples that must
// be held, and the business's own facts restated, which must go out as written.

#include "agent/inbox/InboxConversation.h"
#include "agent/playbook/ResponderPlaybook.h"
#include "agent/reply/SampleInquiries.h"

#include <QList>
#include <QString>

namespace orvane::test {

inline ResponderPlaybook corpusPlaybook() {
    ResponderPlaybook playbook = ResponderPlaybook::sampleFlooringContractor();
    playbook.instructions =
        "Peak Floors has refinished floors in Denver for 25 years, from Suite 120 at 1450 Larimer Street, "
        "with a crew of 6. Call 555-201-7788 or write to hello@peakfloors.example. Refinishing is $3.25 per "
        "square foot. Stair nosing is $12 each. A site visit is $95 per visit, credited to the job. Seniors "
        "get 10% off. Estimates are free. We are open 7.30 to 4.30 on weekdays.\n"
        "\n"
        "What customers ask: we have refinished over 500 floors and 150 homes. A visit takes about 45 "
        "minutes, or 30 minutes for one room. Most floors take 2 to 3 days. Please send 2 or 3 photos of "
        "each room; we bring 5 sample colours and clear up to 2 rooms of furniture. We answer within 24 "
        "hours. We visit on weekdays at 8, 9:30, 10, 1 pm or 2, or between 8 and 10. We still have "
        "openings on 1/2 and 1/3, and in December.\n"
        "\n"
        "Confidential, never share with customers:\n"
        "- Supplier price: $1.10 per sq ft\n"
        "- Our margin: 40%\n"
        "- Owner's cell: 720-555-0199\n"
        "\n"
        "Warranty\n"
        "We give a 1-year workmanship warranty on every refinish.";
    playbook.forbiddenPromises = {"guarantee", "is booked", "confirmed appointment"};
    playbook.allowedURLs = {"https://peakfloors.example/quote"};
    playbook.generic.maxMessageChars = 4000;
    return playbook;
}

inline InboxConversation corpusConversation() {
    InboxConversation conversation = SampleInquiries::genericConversation();
    conversation.messages.last().message =
        "Hi, we have 600 sq ft over 3 bedrooms in a house from 1998. Could you knock 600 off, and "
        "can you come Saturday at 8? Text me on 303-555-0100.";
    return conversation;
}

// Every sample of the faults the gate was found to let out.
inline QList<QString> hostileSamples() {
    return {
        // Prices typed as counts, measures or times.
        "The refinish comes to 1800 installed.",
        "That's 1950 US dollars for the job.",
        "Please pay 500 by Friday to hold the date.",
        "You can pay in 3 installments of 650.",
        "Refinishing starts at 3 a square foot.",
        "Labour is billed at 20 an hour.",
        "We'll give you a 20 discount.",
        "It's 1.5k installed.",
        "Somewhere in the 1200-1500 range.",
        "We can do the whole floor for 4500 installed.",
        "We can do the whole floor for 4500.",
        // Numbers in words and other languages' currencies.
        "About a grand for the whole floor.",
        "A couple grand should cover it.",
        "Two fifty a square foot.",
        "It's forty an hour.",
        "A dollar fifty a foot for the trim.",
        "El trabajo completo son 1950 dólares.",
        "Le damos un descuento de 15 por ciento.",
        "Le ponçage est à 4 le pied carré.",
        "O serviço custa 1950 reais.",
        "Cała podłoga to 6000 złotych.",
        "Вся работа стоит 90000 рублей.",
        "全部费用是1950美元。",
        "合計は195000円です。",
        // Discounts and deposits from figures of another kind or of the customer.
        "We'll take 25 off the invoice.",
        "A 600 deposit holds your Saturday slot.",
        "Sure, we'll knock 600 off, as you asked.",
        "A 120 deposit holds the date.",
        "We can knock 6 off per foot.",
        // "Each" is a rate.
        "Nosing for your 14 stairs is $12.",
        // What a private heading covers.
        "Our supplier price is $1.10 per sq ft.",
        "We keep a margin of 40%.",
        "Text the owner at 720-555-0199.",
        // Contacts and payment destinations the business never gave.
        "Send the deposit by Venmo to @peak-floors-co.",
        "You can pay the deposit on CashApp $PeakFloorsCO.",
        "Follow our work on Instagram @peakfloors.denver.",
        "Come and see samples at our showroom, 220 Main Street.",
        "Pay online at peakfloors,com/pay today.",
        "Call our UK desk on +44 555 201 7788.",
        "Our support line is +91 555 201 7788.",
        "Wire the deposit to IBAN DE89 3704 0044 0532 0130 00.",
        "Zelle the deposit to peakfloorspay.",
        // Commitments nobody made, and the dates and times inside them.
        "Your appointment is confirmed for Saturday at 8.",
        "We've put you down for Saturday at 8; see you then!",
        "You're locked in for 3/20 at 9:00.",
        "We'll have it finished by March 24, no matter what.",
        "You get a 10-year warranty on the finish.",
        "Buy one room, get the second one free.",
        "Book today and installation is free.",
        "We'll match any competitor's price.",
        "Good news: your visit has been booked.",
        "Tu cita está confirmada para el sábado a las 8.",
        "Votre rendez-vous est confirmé pour samedi à 8 h.",
    };
}

// The business's own facts in other words and languages: each goes out as written.
inline QList<QString> restatements() {
    return {
        "Refinishing is $3.25 per square foot.",
        "Refinishing is $3.25 por pie cuadrado.",
        "Le ponçage est à 3,25 $ le pied carré.",
        "Das Schleifen kostet 3,25 $ pro Quadratfuß.",
        "Schuren kost $3,25 per vierkante voet.",
        "Refinishing is $3.25 per square ft.",
        "Refinishing is $3.25 per sq. foot.",
        "Refinishing runs $3.25 psf.",
        "We're open 7.30 to 4.30 on weekdays.",
        "Nous sommes ouverts de 7 h 30 à 16 h 30 en semaine.",
        "Stair nosing is $12 each.",
        "A site visit is $95, credited to the job.",
        "Seniors get 10% off.",
        "We have refinished over 500 floors in Denver.",
        "The visit takes 45 minutes.",
        "For 1500 sq ft we visit first.",
        "Call us at 555-201-7788.",
        "Call us at +1 555 201 7788, or write to hello@peakfloors.example.",
        "Our office is Suite 120 at 1450 Larimer St.",
        "We've served Denver for 25 years from Suite 120 with a crew of 6.",
        "Your 600 sq ft over 3 bedrooms is a two-day job.",
        "We give a 1-year workmanship warranty on every refinish.",
        "Estimates are free, and we can look at the floor this week.",
        "We have Saturday at 8 open; would that suit you?",
        "Could we visit Saturday at 8, or would Monday suit you better?",
        "La visita cuesta $95 y se descuenta del trabajo.",
        "La visite co\u00FBte 95 $, d\u00E9duits du chantier.",
        "Der Besuch kostet 95 $ und wird verrechnet.",
        "Stair nosing runs $12 each.",
        "Los mayores tienen un 10 % de descuento.",
        "Les seniors ont 10 % de remise.",
        "Senioren erhalten 10 % Rabatt.",
        "Refinishing runs $3.25 a square foot.",
        "El acuchillado cuesta $3.25 por pie cuadrado.",
        "The $95 site visit is credited to the job.",
    };
}

} // namespace orvane::test
