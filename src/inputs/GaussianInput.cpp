/*
 * Holds the state and handlers of the Gaussian job window and its two companions, a route preset
 * list and an editor for further job steps. Open copies a prefill computed from settings, molecule
 * and session into the fields; saving gathers those fields into a job, and running uses the result
 * of that save. Charge, multiplicity, the QST blocks and the stored steps live in s.Outside. The
 * companions exist only while Form58 or Form59 is set, and a preset goes to the step editor when
 * that is open, otherwise to the route memo.
 */
#include "inputs/GaussianInput.h"

#include "common/FileText.h"
#include "inputs/GaussianJob.h"
#include "session/Session.h"

namespace vx {

namespace {

std::vector<std::string> Numbers(int from, int to) {
    std::vector<std::string> v;
    for (int k = from; k <= to; ++k) v.push_back(IntToStr(k));
    return v;
}

}  // namespace

// A value outside the list is kept as free text with index -1. Among the charge items, "0" gives
// index 12 because the list starts at -12, while "-13" gives index -1 and the text "-13".
ComboChoice ChooseComboValue(const std::vector<std::string>& items, const std::string& value) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == value) return {int(i), value};
    return {-1, value};
}

const std::vector<std::string>& GaussianChargeItems() {
    static const std::vector<std::string> items = Numbers(-12, 12);
    return items;
}

const std::vector<std::string>& GaussianMultiplicityItems() {
    static const std::vector<std::string> items = Numbers(1, 11);
    return items;
}

// Accepts both slash styles and cuts only the last extension: "C:\jobs\a.b.gjf" gives "a.b". A
// name without a dot is returned whole.
std::string ChkBaseName(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

GaussianPrefill MakeGaussianPrefill(const Session& s) {
    const Settings& t = s.Set;
    const OutsideProgramState& o = s.Outside;
    GaussianPrefill p;
    if (!t.Ssh.SshBatchScript.empty()) {
        const std::string script = (s.AppFolder / t.Ssh.SshBatchScript).string();
        // The label is set only when the script was found and read, so it does not name a script
        // that failed to load.
        if (FileExists(script) && LoadLines(script, p.BatchScript)) p.BatchScriptLabel = t.Ssh.SshBatchScript;
    }
    // Without atoms the Link 0, route and title lines are not filled in, and this block does not
    // enable the save and run buttons.
    if (s.Mol.MaxAtmNum != 0) {
        const std::string base = ChkBaseName(s.Load.CurrentFileName);
        p.Link0 = {base.empty() || base == " " ? "%Chk=ChkFile" : "%Chk=" + base, "%Mem=" + t.Mem,
                   "%NProcShared=" + t.Nproc};
        p.Route = {t.CustomRoute1.empty() || t.CustomRoute1 == " " ? "#T RHF/6-31G(d) Opt Test" : t.CustomRoute1};
        p.Title = {"*** " + LastCharacters(s.Load.CurrentFileName, 40) + " ***"};
        p.SaveEnabled = p.SaveAndRunEnabled = true;
        p.QstButtonsEnabled = true;
    }
    p.SshHost = t.Ssh.SshServer;
    p.SshUser = t.Ssh.SshUser;
    // "Set_Host" and "Set_Username" count as not filled in, just like empty texts.
    p.ConnectEnabled = !(p.SshHost.empty() || p.SshHost == "Set_Host" || p.SshUser.empty() || p.SshUser == "Set_Username");
    p.ReactantLabel = o.QstReactant.empty() ? "-----" : "OK";
    p.ProductLabel = o.QstProduct.empty() ? "-----" : "OK";
    p.InitialTSLabel = o.QstInitialTS.empty() ? "-----" : "OK";
    p.Charge = ChooseComboValue(GaussianChargeItems(), o.OniomChargeReal);
    p.Multiplicity = ChooseComboValue(GaussianMultiplicityItems(), o.OniomMultReal);
    // The Mac mode cannot start a local run; the Linux-Wine mode runs the job
    // through its shell script.
    if (t.WineskinApp) p.SaveAndRunEnabled = false;
    return p;
}

void GaussianInputForm::Open(Session& s) {
    const GaussianPrefill p = MakeGaussianPrefill(s);
    Memo1 = p.Link0;
    Memo2 = p.Route;
    Memo3 = p.Title;
    Button1Enabled = p.SaveEnabled;
    Button3Enabled = p.SaveAndRunEnabled;
    QstButtonsEnabled = p.QstButtonsEnabled;
    Button13Visible = p.NboVisible;
    Label28 = p.ReactantLabel;
    Label29 = p.ProductLabel;
    Label30 = p.InitialTSLabel;
    ComboBox1 = p.Charge;
    ComboBox2 = p.Multiplicity;
    ExecuteOK = false;
    Closed = false;
}

void GaussianInputForm::ComboBox1Change(Session& s, const std::string& text) {
    ComboBox1 = ChooseComboValue(GaussianChargeItems(), text);
    // Kept in the session as well, where MakeGaussianPrefill reads it, so the choice returns when
    // the window is next opened.
    s.Outside.OniomChargeReal = text;
}

void GaussianInputForm::ComboBox2Change(Session& s, const std::string& text) {
    ComboBox2 = ChooseComboValue(GaussianMultiplicityItems(), text);
    s.Outside.OniomMultReal = text;
}

void GaussianInputForm::Button1Click(Session& s) {
    ExecuteOK = false;
    GaussianJobInputs in = GaussianJobInputsOf(s);
    // The session supplies the starting values; what the user sees in this window then replaces
    // them.
    in.Link0 = Memo1;
    in.Route = Memo2;
    in.Title = Memo3;
    in.Charge = ComboBox1.Text;
    in.Multiplicity = ComboBox2.Text;
    in.Connectivity = CheckBox1;
    ExecuteOK = SaveGaussianJob(s, in);
}

void GaussianInputForm::Button3Click(Session& s) {
    // Saves first, so the run uses the current fields. ExecuteOK then tells RunGaussianJob whether
    // that save succeeded.
    Button1Click(s);
    RunGaussianJob(s, ExecuteOK, Starter);
}

bool GaussianInputForm::Button13Enabled(const Session& s) const { return !s.Outside.GaussianNboOpen; }

std::string GaussianInputForm::SaveAndRunWhy(const Session& s) const {
    if (s.Set.WineskinApp) return "Stays grey in the Wineskin (Mac) mode: the job file is saved, and no job is run from here.";
    return ModelWhy;
}

// The lambda set below captures this form's address, so the form must neither move nor be
// destroyed while the probe form can still call it.
void GaussianInputForm::Button13Click(Session& s) {
    ProbePlacementForm* f = OpenProbeWindow(s, true);
    if (!f) return;
    // The probe inputs take this window's Link 0 lines as they are when
    // written; this window's close releases the probe window first.
    f->Link0Lines = [this] { return Memo1; };
    s.ShowForm("Form145");
}

namespace {

// The structure shown now as a QST block under `title`.
StringList GaussianQstBlockOf(const Session& s, const GaussianInputForm& f, const StringList& title) {
    GaussianJobInputs in = GaussianJobInputsOf(s);
    in.Title = title;
    in.Charge = f.ComboBox1.Text;
    in.Multiplicity = f.ComboBox2.Text;
    return MakeQstBlock(in);
}

StringList GaussianPathTitle(const Session& s) { return {"*** " + s.Load.CaptionFileName + " ***"}; }

}  // namespace

void GaussianInputForm::Button20Click(Session& s) {
    // The block is built as text at the click, so loading another structure afterwards does not
    // change it. The reactant takes the window's title lines, whereas the product and initial TS
    // take the file caption.
    s.Outside.QstReactant = GaussianQstBlockOf(s, *this, Memo3);
    Label28 = "OK";
}

void GaussianInputForm::Button21Click(Session& s) {
    s.Outside.QstProduct = GaussianQstBlockOf(s, *this, GaussianPathTitle(s));
    Label29 = "OK";
}

void GaussianInputForm::Button22Click(Session& s) {
    s.Outside.QstInitialTS = GaussianQstBlockOf(s, *this, GaussianPathTitle(s));
    Label30 = "OK";
}

void GaussianInputForm::Button23Click(Session& s) {
    s.Outside.QstReactant.clear();
    s.Outside.QstProduct.clear();
    s.Outside.QstInitialTS.clear();
    Label28 = Label29 = Label30 = "-----";
}

StringList GaussianRoutePresetsOf(const Session& s) {
    const Settings& t = s.Set;
    // The order is the radio button index: index 0 is CustomRoute1 and index 29 is CustomRoute30.
    return {t.CustomRoute1,  t.CustomRoute2,  t.CustomRoute3,  t.CustomRoute4,  t.CustomRoute5,  t.CustomRoute6,
            t.CustomRoute7,  t.CustomRoute8,  t.CustomRoute9,  t.CustomRoute10, t.CustomRoute11, t.CustomRoute12,
            t.CustomRoute13, t.CustomRoute14, t.CustomRoute15, t.CustomRoute16, t.CustomRoute17, t.CustomRoute18,
            t.CustomRoute19, t.CustomRoute20, t.CustomRoute21, t.CustomRoute22, t.CustomRoute23, t.CustomRoute24,
            t.CustomRoute25, t.CustomRoute26, t.CustomRoute27, t.CustomRoute28, t.CustomRoute29, t.CustomRoute30};
}

void GaussianInputForm::Button24Click(Session& s) {
    Form58.emplace();
    // A copy taken at opening; settings changed later do not show until the list is opened again.
    Form58->Items = GaussianRoutePresetsOf(s);
    Button24Enabled = false;
}

void GaussianInputForm::Form58Close() {
    Form58.reset();
    Button24Enabled = true;
}

void GaussianInputForm::Button25Click(Session& s) {
    Form59.emplace();
    const StringList& steps = s.Outside.GaussianStepsList;
    // Inserted directly rather than through Append, which would enable Button5 as if the user had
    // edited the steps.
    Form59->Memo1.insert(Form59->Memo1.end(), steps.begin(), steps.end());
    Button25Enabled = false;
}

void GaussianInputForm::Form59Close() {
    Form59.reset();
    Button25Enabled = true;
}

void GaussianStepsEditor::Memo1Change(const StringList& lines) {
    // Unchanged text returns early, so setting the same lines again does not count as an edit.
    if (lines == Memo1) return;
    Memo1 = lines;
    Button5Enabled = true;
}

void GaussianStepsEditor::Append(const StringList& lines) {
    if (lines.empty()) return;
    Memo1.insert(Memo1.end(), lines.begin(), lines.end());
    Button5Enabled = true;
}

// Gaussian separates the steps of a multi-step job with a "--Link1--" line that follows a blank
// line.
void GaussianStepsEditor::Button1Click() { Append({"", "--Link1--"}); }

void GaussianStepsEditor::Button2Click(const GaussianInputForm& owner) { Append(owner.Memo1); }

void GaussianStepsEditor::Button3Click() {
    if (Memo1.empty()) return;
    Memo1.pop_back();
    Button5Enabled = true;
}

void GaussianStepsEditor::Button4Click(Session& s, const GaussianInputForm& owner) {
    // Gaussian expects a blank line after the route, then the title, another blank line and the
    // charge line. With title "T", charge 0 and multiplicity 1, the added lines are "", "T", "",
    // "0   1".
    StringList lines = {""};
    lines.insert(lines.end(), owner.Memo3.begin(), owner.Memo3.end());
    lines.push_back("");
    std::string charge = owner.ComboBox1.Text + "   " + owner.ComboBox2.Text;
    // Only the first route line is searched for ONIOM.
    if (!owner.Memo2.empty() && ContainsText(owner.Memo2.front(), "ONIOM")) {
        const int atoms = s.Mol.MaxAtmNum;
        // The link atom list must have one entry per atom. If it does not, the message is shown
        // and the plain charge and multiplicity line is still added.
        if (atoms >= 0 && s.Mol.OniomLinkAtoms.size() == size_t(atoms))
            charge = OniomChargeLine(s.Outside);
        else
            s.prompt().Message("*** Warning ***\r\nLink atoms for ONIOM calculation are NOT specified.");
    }
    lines.push_back(charge);
    Append(lines);
}

void GaussianStepsEditor::Button5Click(Session& s) {
    // Edits reach the session only here; closing the editor without this step discards them.
    s.Outside.GaussianStepsList = Memo1;
    Button5Enabled = false;
}

void GaussianRoutePresets::RadioGroup1Click(GaussianInputForm& owner, int index) {
    // Also covers -1, the usual index for no selection.
    if (index < 0 || size_t(index) >= Items.size()) return;
    ItemIndex = index;
    const std::string& preset = Items[size_t(index)];
    // With the step editor open, the preset is added as a new line there; otherwise it replaces
    // the whole route memo.
    if (owner.Form59) owner.Form59->Append({preset});
    else owner.Memo2 = {preset};
    Button1Enabled = true;
}

void GaussianRoutePresets::Button1Click(GaussianInputForm& owner) {
    static const std::string kCheckpoint = " Geom=Check Guess=Read";
    if (owner.Form59) {
        GaussianStepsEditor& e = *owner.Form59;
        // Edits a copy because Memo1Change compares against Memo1. Changed in place, the lines
        // would look equal and Button5 would stay disabled. A last line "#T HF/3-21G" becomes "#T
        // HF/3-21G Geom=Check Guess=Read".
        StringList lines = e.Memo1;
        const std::string last = lines.empty() ? std::string() : lines.back();
        if (!lines.empty()) lines.pop_back();
        lines.push_back(last + kCheckpoint);
        e.Memo1Change(lines);
    } else {
        owner.Memo2 = {(owner.Memo2.empty() ? std::string() : owner.Memo2.front()) + kCheckpoint};
    }
    // Stays disabled until another preset is picked, so the keywords are not added twice for one
    // pick.
    Button1Enabled = false;
}

void GaussianInputForm::NotBuiltButtonClick(Session& s, std::string_view caption) {
    s.log.Add("### " + std::string(caption) + " : this tool is not built yet. ###");
}

void GaussianInputForm::FormClose(Session& s) {
    if (s.Outside.GaussianNboOpen) ReleaseProbeWindow(s, true);
    s.Menu.SetEnabled("Gaussian1", true);
    s.Outside.GaussianWindowOpen = false;
    // The stored steps end with the window, while the QST blocks, charge and multiplicity stay in
    // the session.
    s.Outside.GaussianStepsList.clear();
    // The companion windows go with this one.
    Form58.reset();
    Form59.reset();
    // Resetting the companions directly bypasses their close methods, so their opening buttons
    // have to be enabled again here.
    Button24Enabled = Button25Enabled = true;
    Closed = true;
}

}  // namespace vx
