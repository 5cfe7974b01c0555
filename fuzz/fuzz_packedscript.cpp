// The packed-script reader: any script, within a budget that it never passes; and packed calls
// made from the input, whose unpacked text is known.

#include "fuzzcheck.h"
#include "web/packedscript.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <QStringList>

namespace {

// The digit alphabet for every radix from 2 to 62. A character's index is its digit value, so a
// radix uses only its first `radix` characters.
const QString digits = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
// What stands between numbers in a payload: never a word character.
const QString separators = QStringLiteral(" .,;:()[]{}'\"\\/\n+=-*<>!?&|%#@$~`^\u8bdd\u9875");

// A number as the packer writes it in the radix.
QString encoded(qsizetype number, int radix)
{
    // Digits are built from the lowest one up. For example, 61 in radix 36 gives 61 % 36 = 25
    // ('p') and then 1 ('1'), which makes "1p". The do-while writes zero as "0" rather than as an
    // empty string.
    QString text;
    do {
        text.prepend(digits.at(number % radix));
        number /= radix;
    } while (number > 0);
    return text;
}

// Backslashes are doubled first, so the backslashes added for quotes and newlines are not doubled
// again. The payload can then sit inside a single-quoted script literal.
QString escaped(QString text)
{
    return text.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'\'', QStringLiteral("\\'"))
        .replace(u'\n', QStringLiteral("\\n"));
}

// unpackScripts lowers `budget` through the reference by what it unpacks. The check holds it to
// never going negative and to taking exactly the total length of the returned texts.
void checkAnyScript(FuzzedDataProvider &input)
{
    const qsizetype start = input.ConsumeIntegralInRange<qsizetype>(0, 1 << 16);
    const QString script = QString::fromStdString(input.ConsumeRemainingBytesAsString());
    qsizetype budget = start;
    qsizetype unpacked = 0;
    for (const QString &text : unpackScripts(script, budget))
        unpacked += text.size();
    FUZZ_CHECK(budget >= 0 && start - budget == unpacked);
}

void checkMadeCall(FuzzedDataProvider &input)
{
    const int radix = input.ConsumeIntegralInRange<int>(2, 62);
    const int wordCount = input.ConsumeIntegralInRange<int>(0, 300);
    // `count` may pass the word list by up to 3. Numbers may pass it by up to 4, so some numbers
    // fall beyond the count, beyond the list, or beyond both.
    const int count = input.ConsumeIntegralInRange<int>(0, wordCount + 3);
    QStringList words;
    for (int i = 0; i < wordCount; ++i) {
        QString word;
        for (int length = input.ConsumeIntegralInRange<int>(0, 6); length > 0; --length)
            word += input.ConsumeBool() ? u'_' : digits.at(input.ConsumeIntegralInRange<int>(0, 61));
        words.append(word);
    }
    // Splitting again matters when there are no words: the empty join splits into one empty
    // string, so `listed` has one entry, not zero.
    const QStringList listed = words.join(u'|').split(u'|'); // as the script splits it
    QString payload;
    QString expected;
    while (input.remaining_bytes() > 0) {
        const qsizetype number = input.ConsumeIntegralInRange<qsizetype>(0, wordCount + 4);
        const QString written = encoded(number, radix);
        payload += written;
        // A number becomes its word only when it is below both `count` and the list size and the
        // word is not empty. Otherwise its written form stays. For example, with radix 10, count 2
        // and words {"ab", ""}: 0 gives "ab", 1 gives "1" and 2 gives "2".
        expected += number < std::min<qsizetype>(count, listed.size()) && !listed.at(number).isEmpty()
                        ? listed.at(number)
                        : written;
        // A separator follows every number, so no two numbers run together into one token.
        const QChar between =
            separators.at(input.ConsumeIntegralInRange<qsizetype>(0, separators.size() - 1));
        payload += between;
        expected += between;
    }
    const QString call =
        QStringLiteral("eval(function(p,a,c,k,e,d){return p}('%1',%2,%3,'%4'.split('|'),0,{}))")
            .arg(escaped(payload), QString::number(radix), QString::number(count), words.join(u'|'));
    qsizetype budget = unpackedTextLimit;
    const QStringList texts = unpackScripts(call, budget);
    FUZZ_CHECK(!texts.isEmpty() && texts.first() == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    // The first choice sends the input either to the budget check on any text or to the check on a
    // built packed call.
    if (input.ConsumeBool())
        checkAnyScript(input);
    else
        checkMadeCall(input);
    return 0;
}
