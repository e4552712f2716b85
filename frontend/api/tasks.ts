import { request } from './client'
import { taskQueryParams } from './query'
import type { Evidence, ItemList, ItemPage, Stats, Task, TaskCreate, TaskPatch, TaskQuery } from './types'

export const queryTasks = (query: TaskQuery = {}) =>
  request<ItemPage<Task>>('GET', '/tasks', { query: taskQueryParams(query) })

export async function createTask(body: TaskCreate): Promise<void> {
  await request<unknown>('POST', '/tasks', { body })
}

export const updateTask = (id: number, patch: TaskPatch) => request<Task>('PATCH', `/tasks/${id}`, { body: patch })

export async function deleteTask(id: number): Promise<void> {
  await request<unknown>('DELETE', `/tasks/${id}`)
}

export const confirmTask = (id: number) => request<Task>('POST', `/tasks/${id}/confirm`)

export const rejectTask = (id: number) => request<Task>('POST', `/tasks/${id}/reject`)

/** The path names the task with the lower id; `targetTaskId` the higher one. */
export async function mergeTask(id: number, targetTaskId: number): Promise<void> {
  await request<unknown>('POST', `/tasks/${id}/merge`, { body: { target_task_id: targetTaskId } })
}

export const getTaskEvidence = (id: number) => request<ItemList<Evidence>>('GET', `/tasks/${id}/evidence`)

export const getStats = () => request<Stats>('GET', '/stats')
