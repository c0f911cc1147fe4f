#pragma once
// A model loaded from a test fixture and fragmented on one of the FMO panels
// ("Peptide" or "Nucleotide", then "Find Group Member and Charge"), with its
// layers set as a definition file sets them and "Make FMO Input" run into a
// file of the session's folder.
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "common/FileText.h"
#include "fmo/panels/FmoOptionRules.h"
#include "fmo/panels/FmoPanelForm.h"
#include "fmo/fragments/FragmentDefinition.h"
#include "io/LoadDispatch.h"
#include "session/Session.h"

namespace vxtest {

struct PanelModel {
    TempDir home;
    vx::Session s{home.path()};
    vx::FmoPanelForm* f = nullptr;
    PanelModel(const char* panel, const std::string& file, bool nucleotide, bool breakSS,
               void (*edit)(vx::Molecule&) = nullptr, std::vector<int> bda = {}) {
        s.Load.CurrentFileName = TestData(file).string();
        vx::SelectLoadEngine(s);
        if (edit) edit(s.Mol);
        s.Windows.FMOPanelOpen = true;
        f = vx::OpenFmoPanel(s, panel);
        if (!f) return;
        f->InitStep();
        f->CheckBox5.Checked = breakSS;
        f->Click(nucleotide ? f->Button1 : f->Button4);
        // A fractioning point of one's own: its BDA and BAA (atom indices from 0).
        if (bda.size() == 2) s.Mol.FragMarkA[size_t(bda[0])] = "A", s.Mol.FragMarkA[size_t(bda[1])] = "B";
        f->FindGroupMemberAndCharge();
    }
    // The last fragment in layer 2 (or none), as a definition file sets the layers.
    void Layers(bool two) {
        s.Fmo.FMO_FragLayer.assign(size_t(s.Fmo.NumFrag), 1);
        if (two) s.Fmo.FMO_FragLayer.back() = 2;
        vx::StringList layers;
        for (const int l : s.Fmo.FMO_FragLayer) layers.push_back(vx::FormatInt(l, 3));
        s.Fmo.FMO_LayerLines = vx::PackLines(layers, 10, ",");
        vx::HighLayerChanged(*f, two);
    }
    // "Make FMO Input": the deck's lines, empty when none was written; the
    // questions answered from `answers`, then No.
    vx::StringList Deck(std::deque<vx::Answer> answers = {}) {
        const std::filesystem::path file = home.path() / "deck.inp";
        std::filesystem::remove(file);
        s.scripted().fileNames = {file.string()};
        s.scripted().messages.clear();
        s.scripted().questions.clear();
        s.scripted().answers = std::move(answers);
        s.log.Clear();
        f->Button8.Enabled = true;
        f->Click(f->Button8);
        vx::StringList lines;
        if (std::filesystem::exists(file)) vx::LoadLines(file, lines);
        return lines;
    }
};

}  // namespace vxtest
