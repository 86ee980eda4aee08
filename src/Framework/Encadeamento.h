// The two operations every singly linked chain of the framework shares
// (commands, conditions, received replies): appending at the tail, and deleting
// the links behind the head. `Proximo` is the chain's link member; the class
// names it from inside itself, so the member may stay private.
#ifndef ZQX_FRAMEWORK_ENCADEAMENTO_H
#define ZQX_FRAMEWORK_ENCADEAMENTO_H

namespace Encadeamento {

// Appends `item` after the last link of the chain that starts at `cabeca`.
template <typename T>
void AnexaNoFim(T* cabeca, T* T::*Proximo, T* item) {
  T* ultimo = cabeca;
  while (ultimo->*Proximo != nullptr) ultimo = ultimo->*Proximo;
  ultimo->*Proximo = item;
}

// Deletes every link behind `cabeca` and leaves it alone. One link at a time,
// each detached before it is deleted: a long chain (a firmware image, a flooded
// receiver) must not recurse through nested destructors as deep as it is long.
template <typename T>
void ApagaResto(T* cabeca, T* T::*Proximo) {
  T* resto = cabeca->*Proximo;
  cabeca->*Proximo = nullptr;
  while (resto != nullptr) {
    T* seguinte = resto->*Proximo;
    resto->*Proximo = nullptr;
    delete resto;
    resto = seguinte;
  }
}

}  // namespace Encadeamento

#endif
