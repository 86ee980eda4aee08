/*
 * Turns one status record, and the measurements if a poll was added, into labelled lines or a JSON
 * object. Both forms choose their thresholds from the AcoesAjuste table through Mostrados, so a
 * new threshold row there appears in both. Flag rows of the table feed the text only; Objeto names
 * each flag itself. Measurements are optional: the text then ends after the thresholds, and the
 * JSON has no "medicoes" field.
 */
#include "RelatorioStatus.h"

#include <algorithm>
#include <vector>

#include "AcoesAjuste.h"
#include "ObjetoJson.h"

namespace {

using A = AcoesAjuste;

// The settings `zqx status` shows from the record, in the table's order: the
// flags (their record texts), then the thresholds.
std::vector<const A::Linha*> Mostrados(bool (*escolhe)(const A::Linha&)) {
  // Holds addresses of the table's rows, not copies, so the table must outlive the returned list.
  std::vector<const A::Linha*> linhas;
  for (const A::Linha& l : A::Todas()) {
    if (escolhe(l)) linhas.push_back(&l);
  }
  return linhas;
}
// textoRegistro is a pointer to a RegistroStatus member function; rows without one have no text to
// show as a flag.
bool EhFlag(const A::Linha& l) { return l.textoRegistro != nullptr; }
bool EhLimiar(const A::Linha& l) { return l.tipo == A::LIMIAR; }

// A threshold's JSON name: its command-line name without the hyphens.
std::string NomeJson(const A::Linha& l) {
  std::string nome = l.nome;
  // remove() only shifts the kept characters forward, and erase() cuts the leftover tail: "a-b-1"
  // becomes "ab1". Programs read these names, so renaming a command-line option also changes the
  // JSON.
  nome.erase(std::remove(nome.begin(), nome.end(), '-'), nome.end());
  return nome;
}

std::string Linha(const wxString& rotulo, const wxString& valor) {
  return (rotulo + L": " + valor).utf8_string() + '\n';
}

bool Ligado(int flags, int bit) { return (flags & bit) != 0; }

// Sentences for the technician; NomeAlimentacao gives the JSON words for the same cases. The
// switch has no default, so a compiler that checks enum switches can point out a new source, which
// until handled falls to the last return.
wxString TextoAlimentacao(Medicoes::Fonte fonte) {
  switch (fonte) {
    case Medicoes::FONTE_REDE_1: return L"REDE 1";
    case Medicoes::FONTE_REDE_2: return L"REDE 2";
    case Medicoes::FONTE_AMBAS: return L"REDE 1 ou REDE 2 (as duas com a tensão da saída)";
    case Medicoes::SAIDA_DESLIGADA: return L"nenhuma (saída desligada)";
    case Medicoes::FONTE_DESCONHECIDA: break;
  }
  return L"indeterminada (a tensão da saída não é a de nenhuma entrada)";
}

// Programs compare these words, so they must stay fixed even if the technician's sentences change.
const char* NomeAlimentacao(Medicoes::Fonte fonte) {
  switch (fonte) {
    case Medicoes::FONTE_REDE_1: return "rede1";
    case Medicoes::FONTE_REDE_2: return "rede2";
    case Medicoes::FONTE_AMBAS: return "ambas";
    case Medicoes::SAIDA_DESLIGADA: return "desligada";
    case Medicoes::FONTE_DESCONHECIDA: break;
  }
  return "indeterminada";
}

}  // namespace

RelatorioStatus::RelatorioStatus(const RegistroStatus& r, const wxString& modelo)
    : registro(r), textoModelo(modelo) {}

// Keeps one set of measurements: a second call replaces the first.
void RelatorioStatus::AdicionaMedicoes(const Medicoes& m) { medicoes = m; }

std::string RelatorioStatus::Texto() const {
  // The code is shown even for a listed model; with code 7 and no text the line reads "código 7,
  // não listado na tabela de modelos".
  const wxString codigo = wxString::Format(L"código %d", registro.Modelo());
  std::string texto =
      Linha(L"MODELO", textoModelo.empty() ? codigo + L", não listado na tabela de modelos"
                                           : textoModelo + L" (" + codigo + L")");
  // The window's own "VERSÃO: h.f" and "SERIAL: ..." texts.
  texto += registro.TextoVersao().utf8_string() + '\n';
  texto += registro.TextoSerial().utf8_string() + '\n';
  // Calls, on this record, the text function that the table row points to.
  for (const A::Linha* l : Mostrados(EhFlag)) texto += Linha(l->rotulo, (registro.*(l->textoRegistro))());
  texto += Linha(L"BOOTLOADER", registro.BootloaderHabilitado() ? L"HABILITADO" : L"DESABILITADO");
  // Two hex digits at least, so a value of 5 prints as 0x05.
  texto += Linha(L"FLAGS", wxString::Format(L"0x%02X", registro.Flags()));
  for (const A::Linha* l : Mostrados(EhLimiar)) {
    texto += Linha(l->rotulo, wxString::Format(L"%d", registro.Limiar(l->indicador)));
  }
  return texto + TextoMedicoes();
}

std::string RelatorioStatus::TextoMedicoes() const {
  if (!medicoes) return std::string();
  const Medicoes::Textos t = medicoes->Texto();
  std::string texto = Linha(L"REDE 1", t.tensao1 + L", " + t.frequencia1);
  texto += Linha(L"REDE 2", t.tensao2 + L", " + t.frequencia2);
  texto += Linha(L"SAÍDA", t.corrente + L", " + t.potencia + L", " + t.potenciaAparente + L", " +
                               t.fatorPotencia);
  texto += Linha(L"PROTEÇÃO", medicoes->TextoProtecao());
  return texto + Linha(L"ALIMENTAÇÃO DA SAÍDA", TextoAlimentacao(medicoes->Alimentacao()));
}

nlohmann::ordered_json RelatorioStatus::Objeto() const {
  const int flags = registro.Flags();
  ObjetoJson limiares;
  for (const A::Linha* l : Mostrados(EhLimiar)) {
    // The temporary name lives until the end of this statement, long enough for Inteiro to copy it
    // as the key.
    limiares.Inteiro(NomeJson(*l).c_str(), registro.Limiar(l->indicador));
  }
  ObjetoJson json;
  // The order of the calls is the order of the fields in the output. The serial number is decoded
  // as ISO 8859-1, where each byte maps to one character, so unusual bytes cannot make the
  // conversion fail. redePreferencial is 2 when FLAG_REDE_2 is set and 1 otherwise.
  json.Inteiro("modelo", registro.Modelo())
      .Texto("textoModelo", textoModelo)
      .Inteiro("versaoHardware", registro.VersaoHardware())
      .Inteiro("versaoFirmware", registro.VersaoFirmware())
      .Texto("numeroSerie", wxString(registro.NumeroSerie(), wxConvISO8859_1))
      .Inteiro("flags", flags)
      .Logico("modoOEM", Ligado(flags, RegistroStatus::FLAG_MODO_OEM))
      .Inteiro("redePreferencial", Ligado(flags, RegistroStatus::FLAG_REDE_2) ? 2 : 1)
      .Logico("modoSoftware", Ligado(flags, RegistroStatus::FLAG_MODO_SOFTWARE))
      .Logico("reset", Ligado(flags, RegistroStatus::FLAG_RESET))
      .Logico("bootloader", registro.BootloaderHabilitado())
      .Objeto("limiares", limiares);
  if (medicoes) json.Objeto("medicoes", JsonMedicoes());
  return json.Valor();
}

// Call only when `medicoes` holds a value, as Objeto checks; dereferencing an empty optional is
// undefined.
ObjetoJson RelatorioStatus::JsonMedicoes() const {
  const Medicoes& m = *medicoes;
  const Medicoes::Potencias p = m.Potencia();
  ObjetoJson rede1, rede2, saida;
  // The readings come in tenths: 1270 is written as 127 volts, and 600 as 60 hertz.
  rede1.Numero("tensao", m.V1() / 10).Numero("frequencia", m.F1() / 10);
  rede2.Numero("tensao", m.V2() / 10).Numero("frequencia", m.F2() / 10);
  // Voltage and current are in tenths too, but the figures from Potencia() are written undivided.
  // Any of them that is not finite becomes null in Numero.
  saida.Numero("tensao", m.Vs() / 10)
      .Numero("corrente", m.Is() / 10)
      .Numero("potencia", p.ativa)
      .Numero("potenciaAparente", p.aparente)
      .Numero("fatorPotencia", p.fator);
  ObjetoJson json;
  json.Objeto("rede1", rede1)
      .Objeto("rede2", rede2)
      .Objeto("saida", saida)
      .Logico("curtoCircuito", m.Curto())
      .Texto("alimentacao", NomeAlimentacao(m.Alimentacao()));
  return json;
}
