/*
 * Composes the text block that greets the user in the log: a title naming the running mode, a
 * proverb, and help on the mouse drags. The lines are first built as a plain list from the
 * settings and a proverb index, without touching the session; a thin wrapper then appends them to
 * the session's log. The colour for the mode is chosen separately, by the same order of tests as
 * the title, so the two must be changed together.
 */
#include "app/Banner.h"

#include "session/Session.h"

namespace vx {

// The position in this table is the proverb index that BannerLines takes. The number of entries
// has to equal kProverbCount: one too many does not compile, while one too few compiles and leaves
// a null pointer at the end, which BannerLines would then join to a string. Entry 0 also serves as
// the fallback for an index out of range, so whatever stands first is what such a caller sees.
const std::array<const char*, kProverbCount> kProverbs = {
    "A fronte praecipitium a tergo lupi.",
    "Ab ovo usque ad mala.",
    "Absit invidia.",
    "Acta est fabula.",
    "Actum ne agas.",
    "Ad astra per aspera.",
    "Alea iacta est.",
    "Amicus certus in re incerta cernitur.",
    "Amor vincit omnia.",
    "Aquila non capit muscas.",
    "Ars longa, vita brevis.",
    "Audaces fortuna iuvat.",
    "Audi alteram partem.",
    "Aurea mediocritas.",
    "Barba non facit philosophum.",
    "Beati pauperes spiritu.",
    "Bis dat qui cito dat.",
    "Bis vincit qui se vincit in victoria.",
    "Bonum vinum laetificat cor hominis.",
    "Carpe diem.",
    "Castigat ridendo mores.",
    "Caveat emptor.",
    "Cogito, ergo sum.",
    "Concordia parvae res crescunt.",
    "Consuetudo est altera natura.",
    "Contra vim mortis non est medicamen in hortis.",
    "Corruptio optimi pessima.",
    "Cras credo, hodie nihil.",
    "Credo quia absurdum.",
    "Cui bono?",
    "Cum tacent, clamant.",
    "De gustibus non est disputandum.",
    "De mortuis nil nisi bonum.",
    "Dictum sapienti sat est.",
    "Dies irae.",
    "Divide et impera.",
    "Docendo discimus.",
    "Dum spiro, spero.",
    "Duos lepores insequens neutrum capit.",
    "Dura lex, sed lex.",
    "Ecce homo.",
    "Errare humanum est.",
    "Esse quam videri.",
    "Est modus in rebus.",
    "Ex nihilo nihil fit.",
    "Experientia docet.",
    "Faber est suae quisque fortunae.",
    "Fac et spera.",
    "Fama volat.",
    "Festina lente!",
    "Fiat justitia, ruat caelum.",
    "Fiat lux.",
    "Fide, sed cui vide.",
    "Finis coronat opus.",
    "Fortes fortuna adiuvat.",
    "Fortiter in re, suaviter in modo.",
    "Gaudeamus igitur.",
    "Gutta cavat lapidem.",
    "Habent sua fata libelli.",
    "Hannibal ad portas!",
    "Hic Rhodus, hic salta.",
    "Historia magistra vitae.",
    "Hodie mihi, cras tibi.",
    "Homo homini lupus.",
    "Homo sum, humani nihil a me alienum puto.",
    "Ignorantia legis non excusat.",
    "In dubio pro reo.",
    "In medio stat virtus.",
    "In vino veritas.",
    "Inter arma enim silent leges.",
    "Ipsa scientia potestas est.",
    "Labor omnia vincit.",
    "Lapsus linguae.",
    "Littera scripta manet.",
    "Lupus non mordet lupum.",
    "Magna est veritas et praevalebit.",
    "Manus manum lavat.",
    "Mater artium necessitas.",
    "Medice, cura te ipsum.",
    "Mens sana in corpore sano.",
    "Mors certa, hora incerta.",
    "Multum, non multa.",
    "Mutatis mutandis.",
    "Natura abhorret vacuum.",
    "Naturam expellas furca, tamen usque recurret.",
    "Ne quid nimis.",
    "Nemo ante mortem beatus.",
    "Nemo iudex in causa sua.",
    "Nemo propheta in patria.",
    "Nihil est in intellectu quod non prius fuerit in sensu.",
    "Nil desperandum.",
    "Nil sine magno vita labore dedit mortalibus.",
    "Noli me tangere.",
    "Noli turbare circulos meos.",
    "Non omnis moriar.",
    "Non scholae sed vitae discimus.",
    "Nosce te ipsum.",
    "Nulla dies sine linea.",
    "Nulla regula sine exceptione.",
    "O sancta simplicitas!",
    "O tempora, o mores!",
    "Omne ignotum pro magnifico.",
    "Omnia mea mecum porto.",
    "Omnia mutantur, nos et mutamur in illis.",
    "Otium post negotium.",
    "Panem et circenses.",
    "Parturiunt montes, nascetur ridiculus mus.",
    "Pecunia non olet.",
    "Plenus venter non studet libenter.",
    "Primum non nocere.",
    "Quid pro quo.",
    "Quidquid agis, prudenter agas et respice finem.",
    "Quis custodiet ipsos custodes?",
    "Quod licet Iovi, non licet bovi.",
    "Quot homines, tot sententiae.",
    "Rem tene, verba sequentur.",
    "Repetitio est mater studiorum.",
    "Roma locuta, causa finita.",
    "Salus populi suprema lex esto.",
    "Sapere aude.",
    "Scientia potentia est.",
    "Semper fidelis.",
    "Si tacuisses, philosophus mansisses.",
    "Si vis pacem, para bellum.",
    "Sic transit gloria mundi.",
    "Similis simili gaudet.",
    "Sine ira et studio.",
    "Sol lucet omnibus.",
    "Summum ius, summa iniuria.",
    "Tempus edax rerum.",
    "Tempus fugit.",
    "Timeo Danaos et dona ferentes.",
    "Ubi bene, ibi patria.",
    "Ubi concordia, ibi victoria.",
    "Ultima ratio regum.",
    "Una hirundo non facit ver.",
    "Usus magister est optimus.",
    "Ut sementem feceris, ita metes.",
    "Veni, vidi, vici.",
    "Verba volant, scripta manent.",
    "Veritas vos liberabit.",
    "Vivamus, moriendum est.",
};

// WineskinApp is tested before Linux, so with both flags set the result is Navy; Teal is what
// remains when neither is set.
BannerColor BannerModeColor(const Settings& set) {
    if (set.WineskinApp) return BannerColor::Navy;
    if (set.Linux) return BannerColor::Maroon;
    return BannerColor::Teal;
}

// The list has ten lines, or nine with WineskinApp set, because the hint about switching modes is
// then left out. The proverb is always the second line.
std::vector<std::string> BannerLines(const Settings& set, int proverbIndex) {
    std::vector<std::string> out;
    std::string mode;
    if (set.WineskinApp) mode = " Wineskin App for Mac OS X 10.6 or later)  ###";
    else if (set.Linux) mode = " Linux-WINE mode)  ###";
    else mode = " Windows mode)  ###";
    // The mode text starts with a space and carries the closing bracket for the one opened here,
    // so with Linux set the line ends in "(64bit Linux-WINE mode)  ###". The leading std::string
    // makes each + a string concatenation.
    out.push_back(std::string("###  ") + ProgramTitle + "  (" + "64bit" + mode);
    // Valid indexes run from 0 to kProverbCount - 1; -1 or kProverbCount itself gives entry 0. The
    // test has to come before the cast below, since a negative int turned into size_t becomes a
    // huge index.
    if (proverbIndex < 0 || proverbIndex >= kProverbCount) proverbIndex = 0;
    out.push_back(std::string("<< ") + kProverbs[size_t(proverbIndex)] + " >>");
    out.push_back("");
    out.push_back("##############     mouse drag options     ###############");
    out.push_back(" with SHIFT key pressed :    Z-axis rotation");
    if (set.WineskinApp) out.push_back(" with COMMAND key pressed :   translation in the monitor plane");
    else out.push_back(" with ALT key pressed :   translation in the monitor plane");
    out.push_back(" Right mouse drag :   rotation with a sensitivity of 1/10");
    out.push_back("#################################################");
    // Under Wineskin the line is dropped, as WineskinApp outranks the Linux flag in the title and
    // the toggle named here is between the other two modes.
    if (!set.WineskinApp) out.push_back("Windows/Linux-WINE mode is toggled by Preferences Menu");
    out.push_back(" ");
    return out;
}

// Adds to the log in list order and leaves what it already holds; the proverb index is passed on
// unchecked because BannerLines brings it into range.
void WriteBanner(Session& s, int proverbIndex) {
    for (const std::string& line : BannerLines(s.Set, proverbIndex)) s.log.Add(line);
}

}  // namespace vx
