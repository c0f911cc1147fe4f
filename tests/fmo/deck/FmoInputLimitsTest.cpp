// The pairs of options GAMESS's FMO input check refuses, walked on the 5.5,
// 5.4 and 5.3 panels: every pair of option controls at each pair of their
// values, chosen as a user chooses them through the option rules. Each pair
// ends one of four ways: a control the panel greys (or a choice its rules
// undo); a box refusing the deck; a box naming GAMESS's limit (answered
// "No", nothing is written; answered "Yes", the deck written is one GAMESS's
// check stops on); or a deck GAMESS's check passes. The deck is read back
// by its text alone (GamessInputCheck.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "GamessInputCheck.h"
#include "PanelModel.h"
#include "../panels/PanelSteps.h"
#include "fmo/deck/FmoInputLimits.h"
#include "fmo/panels/FmoInputOptions.h"

using namespace vx;
using vxtest::PanelModel;

namespace {

// One option control and the values the walk gives it; the first is the one
// every other pair leaves it at. "Layers" is the definition's layers: "1",
// or "2" with the last fragment in layer 2.
struct WalkedOption {
    const char* Name;
    std::vector<std::string> Values;
};
const std::vector<WalkedOption>& WalkedOptions() {
    static const std::vector<WalkedOption> options = {
        {"Layers", {"1", "2"}},
        {"RadioGroup5", {"HOP", "AFO"}},
        {"ComboBox4", {"RHF", "ROHF", "UHF", "MCSCF"}},
        {"ComboBox15", {"None", "B3LYP"}},
        {"ComboBox21", {"None", "MP2", "SCS-MP2", "CCSD"}},
        {"ComboBox22", {"None", "CIS", "TDDFT"}},
        {"ComboBox3", {"ENERGY", "GRADIENT", "OPTIMIZE", "FMOHESS"}},
        {"RadioGroup1", {"2", "3"}},
        {"ComboBox6", {"Low", "Medium"}},
        {"CheckBox8", {"0", "1"}},
        {"ComboBox10", {"PCM<1>", "PCM[1]", "PCM[2]"}},
        {"CheckBox17", {"0", "1"}},
        {"CheckBox20", {"0", "1"}},
        {"ComboBox38", {"analytic", "seminumeric"}},
        {"ComboBox25", {"Standard", "Density"}},
        {"CheckBox2", {"0", "1"}},
    };
    return options;
}

FormControl* Control(FmoPanelForm& f, const std::string& name) {
    if (name == "RadioGroup5") return &f.RadioGroup5;
    FormControl* c = OptionControl(f, name);
    return c && HasOption(*c) ? c : nullptr;
}

// The value control `name` shows.
std::string Shown(PanelModel& m, const std::string& name) {
    if (name == "Layers") {
        const auto& l = m.s.Fmo.FMO_FragLayer;
        return std::find(l.begin(), l.end(), 2) != l.end() ? "2" : "1";
    }
    FormControl* c = Control(*m.f, name);
    if (name.starts_with("ComboBox")) return static_cast<ComboBoxCtl*>(c)->Text;
    if (name.starts_with("CheckBox")) return static_cast<CheckBoxCtl*>(c)->Checked ? "1" : "0";
    const auto* g = static_cast<RadioGroupCtl*>(c);
    return g->ItemIndex >= 0 ? g->Items[size_t(g->ItemIndex)] : "";
}

// The panel's option state, to start each pair from.
struct PanelStart {
    FmoInputOptions Options;
    RadioGroupCtl Detachment;
};

// A worksheet line holding `text`.
bool LogHas(const PanelModel& m, const std::string& text) {
    const StringList& lines = m.s.log.Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

enum class Outcome { Greyed, Refused, Asked, Written };

struct Walk {
    std::map<Outcome, int> Count;
    std::vector<std::string> Faults;
};

// Chooses `values` (option index to value) in the options' order; false
// where a control is grey or absent, or the rules undo a choice.
bool ChooseAll(PanelModel& m, const std::map<size_t, std::string>& values, std::string& why) {
    FmoPanelForm& f = *m.f;
    for (const auto& [at, value] : values) {
        const std::string name = WalkedOptions()[at].Name;
        if (name == "Layers") {
            m.Layers(value == "2");
            continue;
        }
        FormControl* c = Control(f, name);
        if (!c) return why = name + " absent", false;
        if (Shown(m, name) == value) continue;
        if (!c->Enabled) return why = name + " grey: " + c->Why, false;
        if (name.starts_with("ComboBox") && static_cast<ComboBoxCtl*>(c)->IndexOf(value) < 0)
            return why = name + " has no " + value, false;
        vxtest::UserChoice(f, c, name, value, name + "=" + value);
    }
    for (const auto& [at, value] : values)
        if (Shown(m, WalkedOptions()[at].Name) != value)
            return why = std::string(WalkedOptions()[at].Name) + " undone", false;
    return true;
}

std::string PairName(const char* panel, const std::map<size_t, std::string>& values) {
    std::string name = panel;
    for (const auto& [at, value] : values) name += std::string(" ") + WalkedOptions()[at].Name + "=" + value;
    return name;
}

void WalkPanel(const char* panel, Walk& w) {
    PanelModel m(panel, "pep_seven.mol", false, false);
    ASSERT_TRUE(m.f) << panel;
    ASSERT_GE(m.s.Fmo.NumFrag, 3) << panel;
    FmoPanelForm& f = *m.f;
    m.Layers(false);
    const PanelStart start{f, f.RadioGroup5};
    // Every option at its first value, each other value alone, and each pair of other values.
    const std::vector<WalkedOption>& options = WalkedOptions();
    std::vector<std::map<size_t, std::string>> choices = {{}};
    for (size_t a = 0; a < options.size(); ++a)
        for (size_t va = 1; va < options[a].Values.size(); ++va) {
            choices.push_back({{a, options[a].Values[va]}});
            for (size_t b = a + 1; b < options.size(); ++b)
                for (size_t vb = 1; vb < options[b].Values.size(); ++vb)
                    choices.push_back({{a, options[a].Values[va]}, {b, options[b].Values[vb]}});
        }
    for (const std::map<size_t, std::string>& values : choices) {
                    static_cast<FmoInputOptions&>(f) = start.Options;
                    f.RadioGroup5 = start.Detachment;
                    m.Layers(false);
                    std::string why;
                    const std::string name = PairName(panel, values);
                    if (!ChooseAll(m, values, why)) {
                        ++w.Count[Outcome::Greyed];
                        continue;
                    }
                    const StringList deck = m.Deck();
                    const auto& asked = m.s.scripted().questions;
                    const bool limit = std::any_of(asked.begin(), asked.end(), [](const std::string& q) {
                        return q.find("GAMESS's FMO input check stops on") != std::string::npos;
                    });
                    if (!deck.empty()) {
                        ++w.Count[Outcome::Written];
                        for (const std::string& stop : vxtest::GamessFmoCheckStops(deck))
                            w.Faults.push_back(name + ": written without a word, GAMESS stops: " + stop);
                        continue;
                    }
                    if (!limit) {
                        // Refused: a box says why.
                        ++w.Count[Outcome::Refused];
                        if (m.s.scripted().messages.empty() && asked.empty())
                            w.Faults.push_back(name + ": no deck and no word");
                        continue;
                    }
                    ++w.Count[Outcome::Asked];
                    // Written anyway: GAMESS's check does stop on it, and the worksheet says so.
                    const StringList anyway = m.Deck({Answer::Yes, Answer::Yes});
                    if (anyway.empty()) {
                        w.Faults.push_back(name + ": no deck after \"Yes\"");
                    } else if (vxtest::GamessFmoCheckStops(anyway).empty()) {
                        w.Faults.push_back(name + ": asked, but GAMESS's check passes the deck");
                    } else if (!LogHas(m, "### Make FMO Input : written as asked, though GAMESS's FMO input check")) {
                        w.Faults.push_back(name + ": written anyway without its worksheet line");
                    }
    }
}

std::string Listed(const std::vector<std::string>& lines, size_t most = 30) {
    std::string text;
    for (size_t i = 0; i < lines.size() && i < most; ++i) text += lines[i] + "\n";
    if (lines.size() > most) text += "... and " + std::to_string(lines.size() - most) + " more\n";
    return text;
}

}  // namespace

TEST(FmoInputLimits, EveryPairOfOptionsIsGreyedRefusedAskedOrRunByGamess) {
    for (const char* panel : {"Form156", "Form154", "Form103"}) {
        SCOPED_TRACE(panel);
        Walk w;
        WalkPanel(panel, w);
        EXPECT_GT(w.Count[Outcome::Written], 50);
        EXPECT_GT(w.Count[Outcome::Asked], 0);
        EXPECT_TRUE(w.Faults.empty()) << w.Faults.size() << " faults:\n" << Listed(w.Faults);
        std::cout << panel << ": " << w.Count[Outcome::Written] << " written, " << w.Count[Outcome::Asked]
                  << " asked, " << w.Count[Outcome::Refused] << " refused, " << w.Count[Outcome::Greyed]
                  << " greyed or undone by the panel\n";
    }
}

// FMO3 with a correlated method at accuracy "Low" gets the fourth threshold
// GAMESS checks correlated trimers with; Medium, High and RHF keep theirs.
TEST(FmoInputLimits, CorrelatedThreeBodyRunsWriteTheFourthThreshold) {
    const struct {
        const char* Panel;
        const char* Correlation;  // ComboBox21 (4.1: ComboBox4 "MP2")
        const char* Accuracy;
        const char* Ritrim;
    } cases[] = {
        {"Form156", "MP2", "Low", "RITRIM(1)=0.001,-1,1.25,1.25"},
        {"Form156", "CCSD", "Low", "RITRIM(1)=0.001,-1,1.25,1.25"},
        {"Form154", "SCS-MP2", "Low", "RITRIM(1)=0.001,-1,1.25,1.25"},
        {"Form103", "MP2", "Low", "RITRIM(1)=0.001,-1,1.25,1.25"},
        {"Form156", "MP2", "Medium", "RITRIM(1)=1.25,-1,2"},
        {"Form156", "None", "Low", "RITRIM(1)=0.001,-1,1.25"},
        {"Form140", "MP2", "Low", "RITRIM(1)=0.001,-1,1.25,1.25"},
        {"Form140", "RHF", "Low", "RITRIM(1)=0.001,-1,1.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Panel) + " " + c.Correlation + " " + c.Accuracy);
        PanelModel m(c.Panel, "pep_seven.mol", false, false);
        ASSERT_TRUE(m.f);
        FmoPanelForm& f = *m.f;
        f.SetChecked(f.CheckBox2, false);
        f.UserClick(f.RadioGroup1, 1);
        f.UserSelect(f.ComboBox6, f.ComboBox6.IndexOf(c.Accuracy));
        ComboBoxCtl& method = std::string(c.Panel) == "Form140" ? f.ComboBox4 : f.ComboBox21;
        f.UserSelect(method, method.IndexOf(c.Correlation));
        const StringList deck = m.Deck();
        ASSERT_FALSE(deck.empty()) << Listed(m.s.scripted().messages);
        const bool found = std::any_of(deck.begin(), deck.end(), [&](const std::string& l) {
            return l.ends_with(c.Ritrim) && l.find(std::string(c.Ritrim) + ",") == std::string::npos;
        });
        EXPECT_TRUE(found) << Listed(deck, 40);
        EXPECT_TRUE(vxtest::GamessFmoCheckStops(deck).empty()) << Listed(vxtest::GamessFmoCheckStops(deck));
    }
}

// The box of a limit names GAMESS's words and the way out; "No" writes
// nothing, "Yes" writes the deck and a worksheet line. A correlated FMO3
// gradient, which GAMESS runs on, gets its worksheet line only.
TEST(FmoInputLimits, AskedBeforeTheDeckAndNotedAfterIt) {
    PanelModel m("Form156", "pep_seven.mol", false, false);
    ASSERT_TRUE(m.f);
    FmoPanelForm& f = *m.f;
    f.SetChecked(f.CheckBox2, false);
    f.UserSelect(f.ComboBox4, f.ComboBox4.IndexOf("UHF"));
    f.UserSelect(f.ComboBox21, f.ComboBox21.IndexOf("MP2"));
    ASSERT_EQ(f.ComboBox21.Text, "MP2");
    EXPECT_TRUE(m.Deck().empty());
    ASSERT_EQ(m.s.scripted().questions.size(), 1u);
    const std::string& box = m.s.scripted().questions[0];
    EXPECT_NE(box.find("\"FMO-ROHF or UHF may not be combined with MP2 or CC.\""), std::string::npos) << box;
    EXPECT_NE(box.find("Choose SCFTYP RHF, or Correlation \"None\"."), std::string::npos) << box;
    EXPECT_NE(box.find("Write the deck anyway"), std::string::npos) << box;
    EXPECT_FALSE(m.s.log.Contains("Make FMO Input : Done"));
    EXPECT_FALSE(m.Deck({Answer::Yes, Answer::Yes}).empty());
    EXPECT_TRUE(LogHas(m, "### Make FMO Input : written as asked, though GAMESS's FMO input check stops on "
                          "SCFTYP UHF with a correlated method"));

    f.UserSelect(f.ComboBox4, f.ComboBox4.IndexOf("RHF"));
    f.UserSelect(f.ComboBox3, f.ComboBox3.IndexOf("GRADIENT"));
    f.UserClick(f.RadioGroup1, 1);
    f.UserSelect(f.ComboBox21, f.ComboBox21.IndexOf("MP2"));
    ASSERT_EQ(f.ComboBox21.Text, "MP2");
    EXPECT_FALSE(m.Deck().empty()) << Listed(m.s.scripted().messages);
    EXPECT_TRUE(m.s.scripted().questions.empty());
    EXPECT_TRUE(LogHas(m, "GAMESS says \"FMO3-MP2 gradient is not implemented\""));
}

// A grey PIEDA says why, and comes back when the pair no longer holds.
TEST(FmoInputLimits, PiedaGreyedWithItsReasonAndGivenBack) {
    PanelModel m("Form156", "pep_seven.mol", false, false);
    ASSERT_TRUE(m.f);
    FmoPanelForm& f = *m.f;
    f.SetChecked(f.CheckBox2, true);
    f.UserSelect(f.ComboBox15, f.ComboBox15.IndexOf("B3LYP"));
    EXPECT_FALSE(f.CheckBox2.Checked);
    EXPECT_FALSE(f.CheckBox2.Enabled);
    EXPECT_NE(f.CheckBox2.Why.find("RHF, MP2 or CC only"), std::string::npos) << f.CheckBox2.Why;
    f.UserSelect(f.ComboBox15, 0);
    EXPECT_TRUE(f.CheckBox2.Enabled);
    EXPECT_TRUE(f.CheckBox2.Why.empty());
}
