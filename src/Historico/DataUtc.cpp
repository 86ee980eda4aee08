#include "DataUtc.h"

#include <cstdio>

namespace {

struct Data {
  int ano;
  int mes;
  int dia;
  bool operator==(const Data& outra) const {
    return ano == outra.ano && mes == outra.mes && dia == outra.dia;
  }
};

const long long SEGUNDOS_DIA = 86400;
// Days from 0000-03-01 to 1970-01-01 in the proleptic Gregorian calendar.
const long long DIAS_ATE_EPOCA = 719468;
const long long DIAS_ERA = 146097;  // one 400-year cycle

// Days from 1970-01-01 to `d`. The year is counted from March, so the leap day
// ends it, and in 400-year eras, which repeat exactly; every division works
// on a non-negative number.
long long DiasDesdeEpoca(const Data& d) {
  const int ano = d.ano - (d.mes <= 2 ? 1 : 0);
  const long long era = (ano >= 0 ? ano : ano - 399) / 400;
  const long long anoDaEra = ano - era * 400;
  const long long diaDoAno = (153 * (d.mes > 2 ? d.mes - 3 : d.mes + 9) + 2) / 5 + d.dia - 1;
  const long long diaDaEra = anoDaEra * 365 + anoDaEra / 4 - anoDaEra / 100 + diaDoAno;
  return era * DIAS_ERA + diaDaEra - DIAS_ATE_EPOCA;
}

// The date `dias` days after 1970-01-01: DiasDesdeEpoca undone.
Data DataDoDia(long long dias) {
  dias += DIAS_ATE_EPOCA;
  const long long era = (dias >= 0 ? dias : dias - (DIAS_ERA - 1)) / DIAS_ERA;
  const long long diaDaEra = dias - era * DIAS_ERA;
  const long long anoDaEra =
      (diaDaEra - diaDaEra / 1460 + diaDaEra / 36524 - diaDaEra / (DIAS_ERA - 1)) / 365;
  const long long diaDoAno = diaDaEra - (365 * anoDaEra + anoDaEra / 4 - anoDaEra / 100);
  const long long mesDeMarco = (5 * diaDoAno + 2) / 153;
  const int mes = static_cast<int>(mesDeMarco < 10 ? mesDeMarco + 3 : mesDeMarco - 9);
  const int dia = static_cast<int>(diaDoAno - (153 * mesDeMarco + 2) / 5 + 1);
  return {static_cast<int>(anoDaEra + era * 400 + (mes <= 2 ? 1 : 0)), mes, dia};
}

long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0 && (a < 0)) ? 1 : 0); }

std::string Formata(long long milissegundos) {
  const long long segundos = FloorDiv(milissegundos, 1000);
  const long long dias = FloorDiv(segundos, SEGUNDOS_DIA);
  const long long noDia = segundos - dias * SEGUNDOS_DIA;
  const Data d = DataDoDia(dias);
  char texto[40];
  std::snprintf(texto, sizeof texto, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", d.ano, d.mes, d.dia,
                static_cast<int>(noDia / 3600), static_cast<int>(noDia / 60 % 60),
                static_cast<int>(noDia % 60), static_cast<int>(milissegundos - segundos * 1000));
  return texto;
}

// The number of `n` digits at `texto[inicio]`, or -1 when one is no digit.
int Numero(const std::string& texto, size_t inicio, size_t n) {
  int valor = 0;
  for (size_t i = inicio; i < inicio + n; ++i) {
    if (texto[i] < '0' || texto[i] > '9') return -1;
    valor = valor * 10 + (texto[i] - '0');
  }
  return valor;
}

}  // namespace

std::string DataUtc::Iso(std::chrono::system_clock::time_point instante) {
  return Formata(
      std::chrono::duration_cast<std::chrono::milliseconds>(instante.time_since_epoch()).count());
}

bool DataUtc::Le(const std::string& original, std::string* inicio, std::string* fim) {
  std::string texto = original;
  // An offset from UTC after a time ("-03:00", "+0530"), or a final Z.
  long long deslocamento = 0;
  if (!texto.empty() && texto.back() == 'Z') {
    texto.pop_back();
  } else if (texto.size() > 16) {
    const size_t sinal = texto.find_last_of("+-");
    const std::string resto = sinal == std::string::npos ? "" : texto.substr(sinal + 1);
    const bool comDoisPontos = resto.size() == 5 && resto[2] == ':';
    if (sinal >= 16 && (resto.size() == 4 || comDoisPontos)) {
      const int horas = Numero(resto, 0, 2);
      const int minutos = Numero(resto, comDoisPontos ? 3 : 2, 2);
      if (horas < 0 || horas > 23 || minutos < 0 || minutos > 59) return false;
      deslocamento = (texto[sinal] == '-' ? -1 : 1) * (horas * 3600LL + minutos * 60);
      texto.resize(sinal);
    }
  }
  // The date's separators, then, by length, what follows it.
  if (texto.size() < 10 || texto[4] != '-' || texto[7] != '-') return false;
  const Data data{Numero(texto, 0, 4), Numero(texto, 5, 2), Numero(texto, 8, 2)};
  int hora = 0, minuto = 0, segundo = 0;
  long long unidade = SEGUNDOS_DIA;
  if (texto.size() == 16 || texto.size() == 19) {
    if ((texto[10] != 'T' && texto[10] != ' ') || texto[13] != ':') return false;
    hora = Numero(texto, 11, 2);
    minuto = Numero(texto, 14, 2);
    unidade = 60;
    if (texto.size() == 19) {
      if (texto[16] != ':') return false;
      segundo = Numero(texto, 17, 2);
      unidade = 1;
    }
  } else if (texto.size() != 10) {
    return false;
  }
  if (data.ano < 0 || data.mes < 1 || data.mes > 12 || data.dia < 1 || data.dia > 31 ||
      hora < 0 || hora > 23 || minuto < 0 || minuto > 59 || segundo < 0 || segundo > 59) {
    return false;
  }
  const long long dias = DiasDesdeEpoca(data);
  // A day past the month's end comes back as another date.
  if (!(DataDoDia(dias) == data)) return false;
  // A local time at +HH:MM is that much after the same time in UTC.
  const long long segundos =
      dias * SEGUNDOS_DIA + hora * 3600 + minuto * 60 + segundo - deslocamento;
  *inicio = Formata(segundos * 1000);
  *fim = Formata((segundos + unidade) * 1000);
  return true;
}
