/*
 * Keeps the player's progress in one shared state and mirrors it to a JSON save file.
 * loadInitialData() resets the state, merges what the file holds, writes the result back and then
 * announces it through the hub that getInstance() returns. The game calls change the state and
 * save through persistData(), which rebuilds the whole file each time. Reading is lenient about
 * value types while writing uses one fixed form, so a loaded file comes back normalised. The
 * question bank is built in and is not part of the save.
 */
#include "data/AppData.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "data/DeviceData.h"
#include "events/AppDataEvent.h"
#include "kit/PavikFunctions.h"
#include "runtime/Debug.h"
#include "runtime/Storage.h"
#include "runtime/Strings.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Organisation and application together select the private save folder. If either changes,
// progress already saved is looked for in another place.
constexpr const char* kOrganisation = "AventuraSaludable";
constexpr const char* kApplication = "aventura";
constexpr const char* kDescriptor = "application.json";
// A save file of a few hundred bytes grows to a few KB; anything near this is not ours.
constexpr std::size_t kMaxSaveBytes = 1 << 20;
constexpr std::size_t kMaxDescriptorBytes = 64 << 10;
// Ours is a few hundred bytes; a larger file is not echoed into the log.
constexpr std::size_t kMaxLoggedSaveBytes = 4 << 10;
constexpr const char* kHiddenInLog = "(oculto)";

using State = AppData::State;

State& state() { return ServiceState<State>::current(); }

// The save file's keys of one game, in the order they are written.
struct GameKeys {
  const char* game;
  const char* score;
  const char* vidasExtra;
  const char* totGames;
  const char* instrucciones;
  // A pointer to member, so the loops over kGames can reach each game's own flag with state().*.
  bool State::*instruccionesShown;
};

// Merging and saving both loop over this table, so a game without a row here is neither read nor
// written. The key texts must stay as they are for existing save files to be understood.
const GameKeys kGames[] = {
    {AppData::GAME_SAPO, "scoreSapo", "vidasExtraSapo", "totGamesSapo", "sapoInstrucciones",
     &State::sapoInstrucciones},
    {AppData::GAME_HIDRATACION, "scoreHidratacion", "vidasExtraHidratacion", "totGamesHidratacion",
     "hidratacionInstrucciones", &State::hidratacionInstrucciones},
};

rt::Storage saveFolder() {
  rt::Storage storage = rt::Storage::privateFolder(kOrganisation, kApplication);
  rt::debugOutput(storage.pathOf(AppData::fileName).string());
  return storage;
}

double valueIn(const std::map<std::string, double>& values, const std::string& game) {
  // find() rather than [], so asking about a game that was never recorded gives 0 without adding
  // an entry for it.
  const auto it = values.find(game);
  return it == values.end() ? 0 : it->second;
}

// ---- reading ----------------------------------------------------------------------------

bool isFalseLike(const json& value) {
  // Null, false, 0 and the empty text count as false-like. The text "0" does not, nor do arrays
  // and objects, even empty ones.
  return value.is_null() || (value.is_boolean() && !value.get<bool>()) ||
         (value.is_number() && value.get<double>() == 0) ||
         (value.is_string() && value.get_ref<const std::string&>().empty());
}

// The number a value stands for: numbers as they are, true as 1, a text holding exactly a
// finite decimal number as that number. Anything else stands for none.
std::optional<double> numberIn(const json& value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
  if (!value.is_string()) return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  double number = 0;
  const auto [end, error] = rt::Strings::toDouble(text.data(), text.data() + text.size(), number);
  // The number must use up the whole text: "12" gives 12, while "12abc" stops early and gives
  // none. The finite check also refuses a text that reads as infinity or not-a-number.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) return std::nullopt;
  return number;
}

// A count as stored, or 0 when missing, false-like or not a number.
double countIn(const json& saved, const char* key) {
  const auto it = saved.find(key);
  if (it == saved.end() || isFalseLike(*it)) return 0;
  // The text "3" counts as 3; a list or an object has no number and counts as 0.
  return numberIn(*it).value_or(0);
}

bool flagIn(const json& saved, const char* key) {
  const auto it = saved.find(key);
  if (it == saved.end()) return false;
  // persistData() writes the flag as the text "1" or "0"; the number 1 is accepted as well.
  // Anything else, a JSON true included, reads as not shown.
  return (it->is_string() && *it == "1") || (it->is_number() && it->get<double>() == 1);
}

void mergeGame(const json& saved, const GameKeys& keys) {
  if (const auto score = saved.find(keys.score); score != saved.end() && !isFalseLike(*score)) {
    // Goes through registerScore(), so a stored score must beat the 0 of a fresh state; a negative
    // one is dropped. The counts below are assigned as they are read.
    if (const auto value = numberIn(*score)) AppData::registerScore(keys.game, *value);
  }
  state().vidasExtra[keys.game] = countIn(saved, keys.vidasExtra);
  state().totGames[keys.game] = countIn(saved, keys.totGames);
  state().*keys.instruccionesShown = flagIn(saved, keys.instrucciones);
}

// The save file's object; an empty file stands for an empty object, anything else for nothing.
std::optional<json> parseSaveFile(const std::string& text) {
  if (text.empty()) return json::object();
  // With exceptions off, broken JSON comes back as a discarded value, which the next line turns
  // into no result.
  json saved = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (saved.is_discarded() || !saved.is_object()) return std::nullopt;
  return saved;
}

// The log shows the save file without the child's name and school.
template <typename Json>
std::string loggable(Json saved) {
  // The JSON arrives by value, so hiding the fields changes this copy and not what is merged or
  // written to disk.
  if (const auto user = saved.find("user"); user != saved.end() && user->is_object()) {
    for (const char* personal : {"nombre", "escuela"}) {
      // Only keys that are present are overwritten, so the log still shows which of them the file
      // had.
      if (user->contains(personal)) (*user)[personal] = kHiddenInLog;
    }
  }
  // The replace handler swaps invalid UTF-8 for a replacement character; the default handler would
  // throw on it.
  return saved.dump(-1, ' ', /*ensure_ascii=*/false, json::error_handler_t::replace);
}

// What was read is shown only when it is a save file of ours: never a stranger's file at its place.
void logReadSaveFile(const std::string& text, const std::optional<json>& saved) {
  if (text.empty()) return;
  // A file of exactly 4096 bytes is still shown; from 4097 on, or when it did not parse to an
  // object, only its size is logged.
  if (saved && text.size() <= kMaxLoggedSaveBytes) {
    rt::debugOutput(loggable(*saved));
  } else {
    rt::debugOutput("save file of " + std::to_string(text.size()) + " bytes not shown");
  }
}

void merge(const json& saved) {
  if (const auto uuid = saved.find("uuid"); uuid != saved.end()) {
    // A hand-edited number keeps the installation's identity too.
    const std::string id = uuid->is_string() ? uuid->get<std::string>() : uuid->is_number() ? uuid->dump() : "";
    // A missing or empty id, or one of another type, leaves the empty value that loadInitialData()
    // set beforehand. A number is kept as its text, so 42 becomes "42".
    if (!id.empty()) DeviceData::setUuid(id);
  }
  for (const auto& keys : kGames) mergeGame(saved, keys);
  // A user entry that is not an object is ignored, and the current record stays as it was.
  if (const auto user = saved.find("user"); user != saved.end() && user->is_object()) {
    AppData::currentDataUsuario()->setObject(*user);
  }
}

// Nothing the child had is destroyed: an unreadable file is moved aside before defaults replace it.
void keepDamagedAside(const rt::Storage& storage) {
  if (const auto aside = storage.keepAside(AppData::fileName, AppData::DAMAGED_SUFFIX)) {
    rt::debugOutput("save file kept aside as " + aside->string());
  } else {
    rt::debugOutput("could not keep the unreadable save file aside");
  }
}

// ---- writing ----------------------------------------------------------------------------

// Whole numbers are written without a fraction.
ordered_json numberJson(double value) {
  // The limit lies just under the largest 64-bit integer, about 9.22e18, so the cast cannot
  // overflow. 3.0 is written as 3 and 2.5 stays 2.5. A value that is not finite falls through to
  // the last line, and the library writes it as null, which countIn() reads as 0.
  if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 9.2e18) {
    return static_cast<std::int64_t>(value);
  }
  return value;
}

// ---- the question bank ------------------------------------------------------------------

std::vector<DataTrivia> sapoQuestions() {
  // In each row the question is followed by its right answer and then by two wrong ones. New rows
  // have to keep that order, here and in hidratacionQuestions().
  return {
      {"La manzana es:", "Una fruta", "Una verdura", "Un lácteo"},
      {"La zanahoria es:", "Una verdura", "Una fruta", "Un cereal"},
      {"El arroz es:", "Un cereal", "Una fruta", "Un lácteo"},
      {"El yogur es:", "Un lácteo", "Una carne", "Una legumbre"},
      {"Las lentejas son:", "Legumbres", "Frutas", "Lácteos"},
      {"Antes de comer tenés que:", "Lavarte las manos con agua y jabón", "Jugar con la mascota", "Comer una golosina"},
      {"El pollo es:", "Una carne", "Un lácteo", "Una fruta"},
      {"La banana es:", "Una fruta", "Un cereal", "Una carne"},
      {"El queso es:", "Un lácteo", "Una verdura", "Una legumbre"},
      {"¿Cuántas comidas por día se recomiendan?", "Cuatro", "Una", "Dos"},
      {"El alfajor es:", "Un dulce", "Una fruta", "Una verdura"},
      {"Los porotos son:", "Legumbres", "Lácteos", "Dulces"},
      {"La lechuga es:", "Una verdura", "Un dulce", "Un lácteo"},
      {"Después de comer tenés que:", "Cepillarte los dientes", "Comer caramelos", "Tomar un refresco"},
      {"La avena es:", "Un cereal", "Una carne", "Una fruta"},
      {"¿Cuál de estos alimentos no viene de la vaca?", "El huevo", "La leche", "El queso"},
      {"Los palitos salados son:", "Un snack con mucha sal", "Una fruta", "Una verdura"},
      {"El brócoli es:", "Una verdura", "Un lácteo", "Un dulce"},
      {"Antes de comer tenés que:", "Lavarte las manos con agua y jabón", "Mirar la tele", "Tocar el piso"},
      {"La naranja es:", "Una fruta", "Una legumbre", "Una carne"},
      {"El pescado está en el mismo grupo que:", "La carne y los huevos", "Las frutas", "Los dulces"},
  };
}

std::vector<DataTrivia> hidratacionQuestions() {
  return {
      {"El agua es:", "Un nutriente que el cuerpo necesita", "Una golosina", "Algo que el cuerpo no usa"},
      {"Cuando tenés sed, tu cuerpo te avisa que:", "Necesita agua", "Necesita dormir", "Necesita golosinas"},
      {"El agua ayuda a llevar los nutrientes:", "A todo el cuerpo", "Solo al pelo", "Fuera del cuerpo"},
      {"¿Cuál de estos alimentos tiene mucha agua?", "La sandía", "Las galletitas", "Los palitos salados"},
      {"Cuando transpirás, tu cuerpo:", "Pierde agua", "Gana agua", "Se llena de aire"},
      {"De 6 a 8 años, entre agua potable y leche, conviene tomar por día:", "5 o 6 vasos de 200 ml", "Un vaso por semana", "Ningún vaso"},
      {"Gracias al agua, tu boca está:", "Húmeda", "Seca", "Dulce"},
      {"Para calmar la sed, lo mejor es tomar:", "Agua", "Refresco", "Jugo artificial"},
      {"El agua ayuda a que tus ojos estén:", "Húmedos", "Secos", "Cansados"},
      {"Para que tus músculos funcionen bien, necesitan:", "Agua", "Refrescos", "Golosinas"},
      {"Si hace calor o hacés deporte, tenés que:", "Tomar más agua", "Tomar menos agua", "No tomar nada"},
      {"El agua mantiene húmeda:", "Tu nariz por dentro", "Tu ropa", "Tu mochila"},
      {"¿Podemos vivir sin tomar agua?", "No, la necesitamos todos los días", "Sí, sin problema", "Sí, si comemos golosinas"},
      {"Los músculos tienen mucha:", "Agua", "Arena", "Piedra"},
      {"Conviene tomar agua:", "Antes de tener mucha sed", "Solo cuando tenés mucha sed", "Una vez por semana"},
      {"¿Para qué transpiramos?", "Para enfriar el cuerpo", "Para calentar el cuerpo", "Para crecer más rápido"},
  };
}

}  // namespace

AppData::State::State() = default;
AppData::State::~State() = default;
AppData::State::State(State&&) noexcept = default;
AppData::State& AppData::State::operator=(State&&) noexcept = default;

AppData& AppData::getInstance() {
  State& s = state();
  // Made on first use and then kept; loadInitialData() carries it over, so a reference taken
  // earlier stays good across a reload.
  if (!s.hub) s.hub.reset(new AppData());
  return *s.hub;
}

// The order matters: reset, read, merge, move a damaged file aside, save, announce. Each step
// relies on the one before it.
void AppData::loadInitialData() {
  State& s = state();
  State fresh;
  fresh.hub = std::move(s.hub);  // the listeners stay
  // Everything from an earlier load goes here, savingHeld included. The reference s still names
  // the same object, so it can be used below.
  s = std::move(fresh);
  // The id lives in DeviceData, outside the state replaced above. Without this, a file with no id
  // would take on the one from the previous load.
  DeviceData::setUuid("");
  s.trivia[GAME_SAPO] = sapoQuestions();
  s.trivia[GAME_HIDRATACION] = hidratacionQuestions();

  const rt::Storage storage = saveFolder();
  for (const auto& leftover : storage.removeLeftoverTemporaries(fileName)) {
    rt::debugOutput("removed " + leftover.filename().string() + ", left by a save that was cut short");
  }
  const rt::FileRead file = storage.read(fileName, kMaxSaveBytes);
  // No value means either that the file was not read or that its content is not a JSON object; the
  // branches below tell the two apart.
  const std::optional<json> saved = file.ok() ? parseSaveFile(file.bytes) : std::nullopt;
  if (file.ok()) logReadSaveFile(file.bytes, saved);
  if (saved) merge(*saved);
  if (file.outcome == rt::FileRead::Outcome::Unreadable) {
    rt::debugOutput("progress could not be read (" + file.problem + "): playing on defaults, the file is left as it is");
    // The file may still hold good progress that just cannot be read now, so persistData() must
    // not replace it with defaults. The hold lasts until the next load replaces the state.
    s.savingHeld = true;
  } else if (file.outcome == rt::FileRead::Outcome::Damaged || (file.ok() && !saved)) {
    rt::debugOutput("Error leyendo la data");
    if (!file.problem.empty()) rt::debugOutput("save file " + file.problem);
    // This has to come before persistData(), which writes to the same file name.
    keepDamagedAside(storage);
  }
  // Saving straight away puts the normalised form on disk, so loading that file again gives the
  // same state and the same text.
  persistData();
  AppDataEvent loaded(AppDataEvent::ON_INITIAL_DATA_LOADED);
  // Sent last and whatever became of the file, so a listener finds the state complete and is not
  // left waiting after a failed read.
  getInstance().dispatchEvent(loaded);
}

void AppData::persistData() {
  // The ordered type keeps the keys in the order they are set here; the plain json type would sort
  // them by name.
  ordered_json saved = ordered_json::object();
  saved["uuid"] = DeviceData::uuid();
  saved["version"] = appVersion();
  for (const auto& keys : kGames) {
    saved[keys.score] = numberJson(getBestScore(keys.game));
    saved[keys.vidasExtra] = numberJson(getVidasExtra(keys.game));
    saved[keys.totGames] = numberJson(getTotGames(keys.game));
    saved[keys.instrucciones] = state().*keys.instruccionesShown ? "1" : "0";
  }
  // currentDataUsuario() makes a record when there is none, so the test needs no null check. A
  // record with no id is left out unless its mustSave is set.
  if (const auto user = currentDataUsuario(); !user->id.empty() || user->mustSave) saved["user"] = user->getObject();

  const std::string text = saved.dump(-1, ' ', /*ensure_ascii=*/false, json::error_handler_t::replace);
  rt::debugOutput(loggable(saved));
  // The check comes after the logging, so the log shows the progress even while nothing is
  // written.
  if (state().savingHeld) return;
  if (!saveFolder().write(fileName, text)) rt::debugOutput("error al persistir la data");
}

void AppData::addGame(const std::string& game, double score) {
  registerScore(game, score);
  const double games = getTotGames(game) + 1;
  state().totGames[game] = games;
  // The total already includes this game, so the extra life arrives with the game that completes
  // each run of GAMES_VIDAEXTRA. At MAX_VIDASEXTRA the count stays put, and that life is not saved
  // up for later.
  if (std::fmod(games, GAMES_VIDAEXTRA) == 0) {
    rt::debugOutput("AGREGO VIDA EXTRA");
    state().vidasExtra[game] = std::min<double>(MAX_VIDASEXTRA, getVidasExtra(game) + 1);
  }
  persistData();
}

void AppData::registerScore(const std::string& game, double score) {
  // Only a strictly higher score is stored. A game without a score counts as 0, so 0 and negative
  // scores leave no entry.
  if (score > getBestScore(game)) state().scores[game] = score;
}

double AppData::getBestScore(const std::string& game) { return valueIn(state().scores, game); }

double AppData::getTotGames(const std::string& game) { return valueIn(state().totGames, game); }

double AppData::getVidasExtra(const std::string& game) { return valueIn(state().vidasExtra, game); }

void AppData::useVidaExtra(const std::string& game) {
  // With no lives left the count stays at 0 instead of going negative, so a caller that needs to
  // know whether there was one must ask getVidasExtra() first.
  state().vidasExtra[game] = std::max(0.0, getVidasExtra(game) - 1);
  persistData();
}

std::optional<DataTrivia> AppData::getDataTrivia(const std::string& game) {
  const auto it = state().trivia.find(game);
  // The check for an empty list protects the upper bound below, which would be -1. The result is
  // also empty for an unknown game and before loadInitialData() has filled the bank.
  if (it == state().trivia.end() || it->second.empty()) return std::nullopt;
  const auto& questions = it->second;
  return questions[PavikFunctions::randomInteger(0, static_cast<std::int32_t>(questions.size()) - 1)];
}

std::string AppData::appVersion() {
  const auto text = rt::Storage::readFile(rt::Storage::installedFile(kApplication, kDescriptor), kMaxDescriptorBytes);
  // A missing file gives a null value and broken JSON a discarded one. Neither is an object, so
  // both end in the message and the empty version at the bottom.
  const json descriptor = text ? json::parse(*text, nullptr, false) : json();
  if (descriptor.is_object()) {
    if (const auto version = descriptor.find("version"); version != descriptor.end() && version->is_string()) {
      return version->get<std::string>();
    }
  }
  rt::debugOutput("application descriptor missing or unreadable");
  return "";
}

std::shared_ptr<DataUsuario> AppData::currentDataUsuario() {
  if (!state().usuario) state().usuario = DataUsuario::create();
  return state().usuario;
}

// Passing null drops the record, and the next currentDataUsuario() starts a new one.
void AppData::setCurrentDataUsuario(std::shared_ptr<DataUsuario> record) { state().usuario = std::move(record); }

const std::vector<std::string>& AppData::departamentos() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid;
  // anos() works the same way.
  static const std::vector<std::string> names = {
      "Artigas", "Canelones", "Cerro Largo", "Colonia",   "Durazno",    "Flores",    "Florida",
      "Lavalleja", "Maldonado", "Montevideo", "Paysandú", "Río Negro", "Rivera",    "Rocha",
      "Salto",   "San José",  "Soriano",     "Tacuarembó", "Treinta y Tres"};
  return names;
}

const std::vector<std::string>& AppData::anos() {
  static const std::vector<std::string> names = {"Primero", "Segundo", "Tercero", "Cuarto", "Quinto", "Sexto"};
  return names;
}
