/*
 * Runs a set of postos in lockstep from a single caller's loop. The constructor creates them,
 * CarregaPacotes must succeed before Abre, and Passo then steps the ones that opened. The vectors
 * postos and abertos are parallel, matched by index.
 */
#include "LinhaProducao.h"

#include "PortasDisponiveis.h"

LinhaProducao::LinhaProducao(const ReceitaProducao& receita,
                             const std::vector<std::string>& portas, bool continuo) {
  for (const std::string& porta : portas) {
    postos.push_back(std::make_unique<PostoProducao>(porta, receita, continuo));
  }
  abertos.assign(postos.size(), false);
}

bool LinhaProducao::CarregaPacotes(std::string* recusa) {
  for (const std::unique_ptr<PostoProducao>& posto : postos) {
    // Stops at the first refusal, leaving the later postos without a package.
    if (!posto->CarregaPacote(recusa)) return false;
  }
  return true;
}

std::vector<std::string> LinhaProducao::Abre() {
  PortasDisponiveis maquina;
  maquina.Lista();
  std::vector<std::string> falhas;
  for (size_t i = 0; i < postos.size(); ++i) {
    std::string erro;
    const wxString nome = wxString::FromUTF8(postos[i]->Porta().c_str());
    abertos[i] = postos[i]->Abre(maquina.Registro(nome), &erro);
    if (!abertos[i]) falhas.push_back(erro);
  }
  return falhas;
}

void LinhaProducao::Passo(std::vector<PostoProducao::Evento>* eventos) {
  for (size_t i = 0; i < postos.size(); ++i) {
    if (abertos[i]) postos[i]->Passo(eventos);
  }
}

// Ports that are not open are passed over, so this is also true before Abre or when none opened.
bool LinhaProducao::Terminada() const {
  for (size_t i = 0; i < postos.size(); ++i) {
    if (abertos[i] && !postos[i]->Terminado()) return false;
  }
  return true;
}

void LinhaProducao::Para() {
  for (const std::unique_ptr<PostoProducao>& posto : postos) posto->Para();
}
