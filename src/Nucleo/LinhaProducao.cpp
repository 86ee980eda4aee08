#include "LinhaProducao.h"

#include "PortasDisponiveis.h"

LinhaProducao::LinhaProducao(const ReceitaProducao& receita,
                             const std::vector<std::string>& portas, bool continuo) {
  for (const std::string& porta : portas) {
    postos.push_back(std::make_unique<PostoProducao>(porta, receita, continuo));
  }
}

std::vector<std::string> LinhaProducao::Abre() {
  PortasDisponiveis maquina;
  maquina.Lista();
  std::vector<std::string> falhas;
  abertos.clear();
  for (const std::unique_ptr<PostoProducao>& posto : postos) {
    std::string erro;
    const wxString nome = wxString::FromUTF8(posto->Porta().c_str());
    abertos.push_back(posto->Abre(maquina.Registro(nome), &erro));
    if (!abertos.back()) falhas.push_back(erro);
  }
  return falhas;
}

void LinhaProducao::Passo(std::vector<PostoProducao::Evento>* eventos) {
  for (size_t i = 0; i < postos.size(); ++i) {
    if (abertos[i]) postos[i]->Passo(eventos);
  }
}

bool LinhaProducao::Terminada() const {
  for (size_t i = 0; i < postos.size(); ++i) {
    if (abertos[i] && !postos[i]->Terminado()) return false;
  }
  return true;
}

void LinhaProducao::Para() {
  for (const std::unique_ptr<PostoProducao>& posto : postos) posto->Para();
}
